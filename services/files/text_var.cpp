// Text variables: ordinary texts, or views onto a slice of a file's record buffer.
#include "services/files/text_var.h"

#include <algorithm>

namespace vornel {

TextVar& TextVar::operator=(const TextVar& other) {
  Text bytes = other.value();  // read before this variable's view ends: other may be itself
  return *this = std::move(bytes);
}

TextVar& TextVar::operator=(Text text) {
  buffer_.reset();
  offset_ = 0;
  width_ = 0;
  text_ = std::move(text);
  return *this;
}

Text TextVar::value() const {
  if (!is_view()) return text_;
  return buffer_->bytes.substr(offset_, width_);
}

std::size_t TextVar::width() const {
  return is_view() ? width_ : text_.size();
}

void TextVar::lay_on(std::shared_ptr<RecordBuffer> buffer, std::size_t offset, std::size_t width) {
  text_.clear();
  buffer_ = std::move(buffer);
  offset_ = offset;
  width_ = width;
}

void TextVar::store_left_justified(const Text& text) {
  Text& bytes = is_view() ? buffer_->bytes : text_;
  std::size_t start = is_view() ? offset_ : 0;
  std::size_t width = this->width();
  std::size_t kept = std::min(text.size(), width);
  std::copy_n(text.begin(), kept, bytes.begin() + static_cast<std::ptrdiff_t>(start));
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start + kept), width - kept, ' ');
}

}  // namespace vornel
