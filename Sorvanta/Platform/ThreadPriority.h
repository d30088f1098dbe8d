#pragma once

namespace Sorvanta::Platform {

// Makes the calling thread background work: a higher nice value and the best-effort I/O class
// at its lowest level, so indexing and quiet scans never make the desktop sluggish. Idempotent;
// a thread cannot take the priority back, so call it only on threads kept for such work.
void lowerCurrentThreadPriority();

} // namespace Sorvanta::Platform
