/*
 * Collects characters in a fixed buffer and passes them to the file when it fills or the stream is
 * flushed.
 */
#include "export/output_stream.h"

#include <string_view>

namespace exports {

OutputFileBuffer::OutputFileBuffer(platform::OutputFile& file) : file_(file) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool OutputFileBuffer::drain() {
  std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return file_.write(pending);
}

OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // The drain has made room for c; an eof asks for the flush alone, and not_eof reports its
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int OutputFileBuffer::sync() { return drain() ? 0 : -1; }

}  // namespace exports
