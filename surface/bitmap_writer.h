// The file operations the bitmap writer goes through, replaceable so that tests can make a
// write, a flush or a close fail. Reset restores the POSIX calls.
#pragma once

#include <sys/types.h>

#include <cstddef>

struct BitmapFileOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};

BitmapFileOps& WriterFileOps();
void ResetWriterFileOps();
