#pragma once

namespace Sorvanta::Decoder {

// The Landlock ABI version this kernel offers; 0 when it offers none.
int landlockAbi();

// Refuses this thread, and every thread and process it starts from now on, every right Landlock
// version `abi` can refuse but reading: writing, truncating, making, renaming, removing and
// linking files, starting programs, device ioctls (version 5), TCP (4), and signals to and
// abstract sockets of processes outside the worker (6). Threads already running keep their
// rights. False when the kernel refused.
bool enterLandlock(int abi);

} // namespace Sorvanta::Decoder
