/* Makes the game's file calls meet a failing disk or a sudden death, for tests that run the game
 * binary: loaded with LD_PRELOAD, it passes every call on to the C library but those on paths
 * that hold TARNVIK_FAULT_PATH, which TARNVIK_FAULT decides:
 *   write:ERRNO   every write to such a file fails with ERRNO (28 a full disk, 5 an I/O error)
 *   fsync:ERRNO   every sync of such a file fails with ERRNO
 *   flock:ERRNO   every lock of such a file or folder fails with ERRNO (37: no locks on it)
 *   kill-open     the process is killed as it opens such a path
 *   kill-rename   the process is killed as it renames something to such a path
 *   open:ERRNO    every open of such a path, a folder's listing too, fails with ERRNO (13: no
 *                 permission, which a test run as root cannot have otherwise)
 *   rename:ERRNO  every rename of something to such a path fails with ERRNO
 * A name an *at call gives relative to a folder's descriptor is matched as the folder's path (as
 * the system gives it now, wherever the folder was moved) joined to the name, so that a call
 * through the data folder's descriptor meets the same faults as one by the whole path.
 * Only files opened after the library loaded are known; that is every file the game writes. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <limits.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

enum { kTracked = 65536 };
static unsigned char faulty[kTracked];

enum Kind { kNone, kWrite, kSync, kLock, kKillOpen, kKillRename, kOpen, kRename };

static enum Kind kind(int* err) {
    const char* f = getenv("TARNVIK_FAULT");
    *err = 0;
    if (!f || !getenv("TARNVIK_FAULT_PATH")) return kNone;
    if (strncmp(f, "write:", 6) == 0) return *err = atoi(f + 6), kWrite;
    if (strncmp(f, "fsync:", 6) == 0) return *err = atoi(f + 6), kSync;
    if (strncmp(f, "open:", 5) == 0) return *err = atoi(f + 5), kOpen;
    if (strncmp(f, "flock:", 6) == 0) return *err = atoi(f + 6), kLock;
    if (strncmp(f, "rename:", 7) == 0) return *err = atoi(f + 7), kRename;
    if (strcmp(f, "kill-open") == 0) return kKillOpen;
    if (strcmp(f, "kill-rename") == 0) return kKillRename;
    return kNone;
}

static int touched(const char* path) {
    const char* want = getenv("TARNVIK_FAULT_PATH");
    return path && want && *want && strstr(path, want) != NULL;
}

static void die(void) { kill(getpid(), SIGKILL); }

/* The whole path that `path`, given to an *at call relative to the folder `dir`, names: the
 * folder's path from /proc joined to it, written into `buf`; `path` itself when it is absolute, is
 * taken from the working folder, or the folder's path cannot be had. */
enum { kPathRoom = 2 * PATH_MAX + 2 };
static const char* atPath(int dir, const char* path, char* buf) {
    if (!path || path[0] == '/' || dir == AT_FDCWD) return path;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    const ssize_t n = readlink(link, buf, PATH_MAX);
    if (n <= 0) return path;
    snprintf(buf + n, (size_t)(kPathRoom - n), "/%s", path);
    return buf;
}

static int opened(int fd, const char* path) {
    if (fd >= 0 && fd < kTracked) faulty[fd] = (unsigned char)touched(path);
    return fd;
}

/* The error an open of `path` is to fail with, or 0. */
static int beforeOpen(const char* path) {
    int err;
    enum Kind k = kind(&err);
    if (k == kKillOpen && touched(path)) die();
    return k == kOpen && touched(path) ? err : 0;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t modeArg(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0; }

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArg(flags, ap);
    va_end(ap);
    int err = beforeOpen(path);
    if (err) return errno = err, -1;
    return opened(NEXT(open)(path, flags, mode), path);
}

/* On 64-bit systems the C library's two names are one call. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArg(flags, ap);
    va_end(ap);
    char buf[kPathRoom];
    const char* whole = atPath(dir, path, buf);
    int err = beforeOpen(whole);
    if (err) return errno = err, -1;
    return opened(NEXT(openat)(dir, path, flags, mode), whole);
}

int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));

DIR* opendir(const char* path) {
    int err = beforeOpen(path);
    if (err) return errno = err, (DIR*)NULL;
    return NEXT(opendir)(path);
}

int close(int fd) {
    if (fd >= 0 && fd < kTracked) faulty[fd] = 0;
    return NEXT(close)(fd);
}

static int fails(int fd, enum Kind k, int* err) { return fd >= 0 && fd < kTracked && faulty[fd] && kind(err) == k; }

ssize_t write(int fd, const void* buf, size_t n) {
    int err;
    if (fails(fd, kWrite, &err)) return errno = err, -1;
    return NEXT(write)(fd, buf, n);
}

int fsync(int fd) {
    int err;
    if (fails(fd, kSync, &err)) return errno = err, -1;
    return NEXT(fsync)(fd);
}

int fdatasync(int fd) {
    int err;
    if (fails(fd, kSync, &err)) return errno = err, -1;
    return NEXT(fdatasync)(fd);
}

int flock(int fd, int op) {
    int err;
    if (fails(fd, kLock, &err)) return errno = err, -1;
    return NEXT(flock)(fd, op);
}

/* The error a rename to `to` is to fail with, or 0; the process dies here for kill-rename. */
static int beforeRename(const char* to) {
    int err;
    enum Kind k = kind(&err);
    if (k == kKillRename && touched(to)) die();
    return k == kRename && touched(to) ? err : 0;
}

int rename(const char* from, const char* to) {
    int err = beforeRename(to);
    if (err) return errno = err, -1;
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    char buf[kPathRoom];
    int err = beforeRename(atPath(toDir, to, buf));
    if (err) return errno = err, -1;
    return NEXT(renameat)(fromDir, from, toDir, to);
}
