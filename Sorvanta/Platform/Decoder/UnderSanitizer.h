#pragma once

// SORVANTA_UNDER_SANITIZER: built with AddressSanitizer or ThreadSanitizer, whose runtimes reserve
// far more address space than they use and check for leaks from a tracer at exit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANTA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SORVANTA_UNDER_SANITIZER 1
#endif
#endif
