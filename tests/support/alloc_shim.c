/* Makes the game binary run out of memory at a chosen allocation, whatever the machine has, for
 * tests that must see a failed allocation met: loaded with LD_PRELOAD, it passes every allocation
 * on to the C library, but with TARNVIK_ALLOC_FAIL=MB:SKIP, every request of at least MB
 * megabytes after the first SKIP of them fails as the C library's does when memory runs out
 * (null, errno ENOMEM). C++'s new takes its memory here too, so it throws std::bad_alloc. With
 * TARNVIK_ALLOC_FAIL=MB:SKIP:BELOW, only requests under BELOW megabytes fail (a window of sizes:
 * the pictures of texts, say, and not the frame).
 * With TARNVIK_THREAD_FAIL=SKIP, every thread started after the first SKIP fails to start as it
 * does when the system has no more threads or memory for their stacks (EAGAIN): std::thread and
 * std::async throw std::system_error. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t n);
extern void* __libc_calloc(size_t count, size_t n);
extern void* __libc_realloc(void* p, size_t n);
extern void* __libc_memalign(size_t align, size_t n);

/* Read once: the environment does not change under a running game. -1 until read. */
static atomic_long minBytes = -1;
static atomic_long belowBytes;
static atomic_long skipLeft;

static long threshold(void) {
    long m = atomic_load(&minBytes);
    if (m >= 0) return m;
    const char* f = getenv("TARNVIK_ALLOC_FAIL");
    long mb = 0, skip = 0, below = 0;
    if (f) {
        char* end = NULL;
        mb = strtol(f, &end, 10);
        if (end && *end == ':') skip = strtol(end + 1, &end, 10);
        if (end && *end == ':') below = strtol(end + 1, NULL, 10);
    }
    atomic_store(&skipLeft, skip);
    atomic_store(&belowBytes, below > 0 ? below * 1024L * 1024L : 0);
    m = mb > 0 ? mb * 1024L * 1024L : 0;
    atomic_store(&minBytes, m);
    return m;
}

/* Whether a request of `n` bytes is to fail. */
static int refused(size_t n) {
    const long m = threshold();
    const long below = atomic_load(&belowBytes);
    if (m == 0 || n < (size_t)m || (below > 0 && n >= (size_t)below)) return 0;
    if (atomic_fetch_sub(&skipLeft, 1) > 0) return 0;
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t n) { return refused(n) ? NULL : __libc_malloc(n); }

void* calloc(size_t count, size_t n) {
    if (n && count > (size_t)-1 / n) return __libc_calloc(count, n);
    return refused(count * n) ? NULL : __libc_calloc(count, n);
}

void* realloc(void* p, size_t n) { return refused(n) ? NULL : __libc_realloc(p, n); }

void* memalign(size_t align, size_t n) { return refused(n) ? NULL : __libc_memalign(align, n); }

void* aligned_alloc(size_t align, size_t n) { return refused(n) ? NULL : __libc_memalign(align, n); }

int posix_memalign(void** out, size_t align, size_t n) {
    if (refused(n)) return ENOMEM;
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

/* -1 until read; then the threads still to start before the rest fail, or -2 for none failing. */
static atomic_long threadsLeft = -1;

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    static int (*next)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (!next) next = (int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*))dlsym(RTLD_NEXT, "pthread_create");
    long left = atomic_load(&threadsLeft);
    if (left == -1) {
        const char* f = getenv("TARNVIK_THREAD_FAIL");
        left = f && *f ? strtol(f, NULL, 10) : -2;
        atomic_store(&threadsLeft, left);
    }
    if (left != -2 && atomic_fetch_sub(&threadsLeft, 1) <= 0) {
        atomic_store(&threadsLeft, 0);
        return EAGAIN;
    }
    return next(thread, attr, start, arg);
}
