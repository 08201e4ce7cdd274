#pragma once
#include <array>
#include <ostream>
#include <streambuf>

#include "platform/output_file.h"

namespace exports {

// An output stream that writes into an OutputFile through a buffer of its own, so that a
// long text can be written a row at a time. A failed write of the file sets badbit; the
// file's error() then says why.
class OutputFileBuffer : public std::streambuf {
 public:
  explicit OutputFileBuffer(platform::OutputFile& file);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  platform::OutputFile& file_;
  std::array<char, 1 << 16> buffer_;
};

class OutputFileStream : public std::ostream {
 public:
  explicit OutputFileStream(platform::OutputFile& file) : std::ostream(nullptr), buffer_(file) {
    rdbuf(&buffer_);
  }

 private:
  OutputFileBuffer buffer_;
};

}  // namespace exports
