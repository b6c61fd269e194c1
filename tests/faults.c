/* Faults for the program under test, injected by preloading this library
 * (LD_PRELOAD) into it; each is off unless its environment variable is set.
 *
 *   ZELVANOR_FAIL_READ=NAME:BYTES  reads of the file named NAME (its last path
 *       part) give the file's first BYTES bytes, then fail with EIO, as a
 *       failing disk does
 *   ZELVANOR_FAIL_ALLOC=BYTES      malloc of more than BYTES bytes fails, as
 *       it does when memory runs out, and so does every malloc after it, so
 *       that whatever reports the failure must do so without memory
 *
 * libstdc++ reads files with read() and takes memory with malloc(), so both
 * reach these wrappers; libc++ reads files through C's stdio, which calls the
 * C library's own read, so only the allocation fault reaches a libc++ build. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* the C library's own read and malloc, which the wrappers below call */
ssize_t __read(int fd, void *buffer, size_t count);
void *__libc_malloc(size_t size);

/* readLimit: the bytes of fd that read() gives before it fails, or -1 for a
 * file that reads as usual */
static long long readLimit(int fd)
{
    const char *setting = getenv("ZELVANOR_FAIL_READ");
    const char *colon = setting ? strrchr(setting, ':') : NULL;
    if (colon == NULL)
        return -1;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return -1;
    path[length] = '\0';
    const char *name = strrchr(path, '/');
    name = name ? name + 1 : path;
    size_t wanted = (size_t)(colon - setting);
    if (strlen(name) != wanted || strncmp(name, setting, wanted) != 0)
        return -1;
    return atoll(colon + 1);
}

/* read: the C library's read, but for the named file only up to its limit */
ssize_t read(int fd, void *buffer, size_t count)
{
    long long limit = readLimit(fd);
    if (limit >= 0) {
        off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= limit) {
            errno = EIO;
            return -1;
        }
        if ((unsigned long long)(limit - at) < count)
            count = (size_t)(limit - at);
    }
    return __read(fd, buffer, count);
}

/* malloc: the C library's malloc, but failing above the set size and after
 * the first failure */
void *malloc(size_t size)
{
    static int exhausted;
    const char *setting = getenv("ZELVANOR_FAIL_ALLOC");
    if (setting != NULL && (exhausted || size > strtoull(setting, NULL, 10))) {
        exhausted = 1;
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}
