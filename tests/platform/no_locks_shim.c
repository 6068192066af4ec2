/* A file system that keeps no locks, for a test program preloaded with this library: flock on a
 * file under the folder RZQQV_NO_LOCKS_UNDER fails with ENOLCK, as on a network home without its
 * lock service, or with the error number RZQQV_NO_LOCKS_ERROR gives; every other file is locked
 * as usual. The file is told by its descriptor's path, so the folder is compared once resolved. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static int UnderFolder(int fd) {
    const char* folder = getenv("RZQQV_NO_LOCKS_UNDER");
    char resolved[PATH_MAX], link[64], path[PATH_MAX];
    if (!folder || !*folder || !realpath(folder, resolved)) return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    size_t len = strlen(resolved);
    return strncmp(path, resolved, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

int flock(int fd, int operation) {
    if (UnderFolder(fd)) {
        const char* error = getenv("RZQQV_NO_LOCKS_ERROR");
        errno = error && *error ? atoi(error) : ENOLCK;
        return -1;
    }
    return (int)syscall(SYS_flock, fd, operation);
}
