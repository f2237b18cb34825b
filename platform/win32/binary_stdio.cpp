// Standard input and output in binary mode from start-up: the headless console reads keys
// byte for byte and mirrors text as it is, and the C runtime would otherwise turn CR LF into
// LF and stop reading at a 0x1A byte. Compiled into every program, so that it always runs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStandardStreams {
  BinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
  }
};
const BinaryStandardStreams binaryStandardStreams;

}  // namespace
