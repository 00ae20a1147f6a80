// A text variable: either an ordinary text, or a field view onto a slice of an open file's
// record buffer. Reading a view gives the slice's bytes as they are now; assigning a text ends
// the view; copying a view copies its bytes; a view of a closed file reads as the empty text.
// The record buffer itself is here too, shared by the file's entry and the views laid on it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "services/text.h"

namespace vornel {

struct RecordBuffer {
  Text bytes;        // the record length's worth of bytes
  bool open = true;  // cleared when the file is closed; views of it then read as empty
};

class TextVar {
 public:
  TextVar() = default;
  TextVar(Text text) : text_(std::move(text)) {}  // NOLINT: a text variable is made from a text
  // A copy holds the bytes, never the view.
  TextVar(const TextVar& other) : text_(other.value()) {}
  TextVar& operator=(const TextVar& other);
  TextVar& operator=(Text text);

  // The bytes the variable holds now.
  Text value() const;
  // The same bytes without a copy, valid until the variable or its record buffer changes. A
  // view always lies within its buffer (the views of a record are laid within its length),
  // so it is taken as it is, without the checks of a substring: the pass reads views of each
  // record it reads.
  std::string_view bytes() const {
    if (!is_view()) return text_;
    return std::string_view(buffer_->bytes.data() + offset_, width_);
  }
  // True while the variable is a view of an open file's record buffer.
  bool is_view() const { return buffer_ != nullptr && buffer_->open; }
  std::size_t width() const;

 private:
  friend class RecordFiles;
  // Becomes a view of width bytes of the buffer from offset on; the old text is dropped.
  void lay_on(std::shared_ptr<RecordBuffer> buffer, std::size_t offset, std::size_t width);
  // Stores the text left-justified into the variable's bytes: padded with blanks, cut at the
  // width. A view stores into the record buffer; an ordinary text keeps its length.
  void store_left_justified(const Text& text);

  Text text_;
  std::shared_ptr<RecordBuffer> buffer_;
  std::size_t offset_ = 0;
  std::size_t width_ = 0;
};

}  // namespace vornel
