// Editing a typed line: InputLine's Backspace editing and the cursor
// editor of EditLine.
#include "doorkit/session/line_editor.h"

#include <utility>

#include "doorkit/dos_text.h"
#include "doorkit/session/key_decoder.h"

namespace doorkit {

bool IsPrintableKey(const std::string& key) {
  if (key.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(key[0]);
  // The gap at 0x7F keeps DEL out. Extended keys have already failed the size test, being two
  // bytes.
  return (c >= 0x20 && c <= 0x7E) || c >= 0x80;
}

bool EditLine(Session& session, std::string& text, const std::string& key, size_t limit) {
  if (key == kEnter) {
    session.Send(CrLf);
    return true;
  }
  if (key == kBackspace) {
    if (!text.empty()) {
      text.pop_back();
      // BS only moves the cursor, so a blank goes over the character and a second BS steps back.
      session.Send("\b \b");
    }
  } else if (IsPrintableKey(key) && text.size() < limit) {
    text += key;
    session.Send(key);
  }
  return false;
}

CursorLine::CursorLine(std::string initial, size_t limit, bool masked)
    : text_(std::move(initial)), limit_(limit), masked_(masked) {
  // The cut comes before the filter, so the result can be shorter than the limit: "abc", 0x01, "d"
  // with limit 4 becomes "abc".
  if (text_.size() > limit_) text_.resize(limit_);
  // Only what a caller could type is kept.
  std::erase_if(text_, [](char c) { return !IsPrintableKey(std::string(1, c)); });
  // Set after the filter, since cursor_ must never exceed the text's size.
  cursor_ = text_.size();
}

std::string CursorLine::Visible(size_t from) const {
  return masked_ ? std::string(text_.size() - from, '*') : text_.substr(from);
}

std::string CursorLine::Shown() const { return Visible(0); }

std::string CursorLine::Apply(const std::string& key) {
  // After a change in the middle: the rest of the line again, a blank over
  // a character that went, and back to the cursor.
  const auto redraw_from = [this](size_t from, bool shorter) {
    // Backspace on "abxc" with the cursor at 3 leaves "abc" and cursor 2: a BS, then "c", a blank
    // and two BS. Inserting b into "ac" at 1 sends "bc" and one BS.
    std::string out = Visible(from);
    if (shorter) out += ' ';
    return out + std::string(out.size() - (cursor_ - from), '\b');
  };
  if (key == kLeftArrow) {
    if (cursor_ == 0) return "";
    --cursor_;
    return "\b";
  }
  if (key == kRightArrow) {
    if (cursor_ == text_.size()) return "";
    ++cursor_;
    // Sending the character passed over moves the terminal's cursor right without an escape
    // sequence.
    return masked_ ? "*" : text_.substr(cursor_ - 1, 1);
  }
  if (key == kHome) {
    const size_t back = cursor_;
    cursor_ = 0;
    return std::string(back, '\b');
  }
  if (key == kEnd) {
    const size_t from = cursor_;
    cursor_ = text_.size();
    return Visible(from);
  }
  if (key == kBackspace) {
    if (cursor_ == 0) return "";
    --cursor_;
    text_.erase(cursor_, 1);
    return "\b" + redraw_from(cursor_, true);
  }
  if (key == kDelete) {
    if (cursor_ == text_.size()) return "";
    text_.erase(cursor_, 1);
    return redraw_from(cursor_, true);
  }
  if (IsPrintableKey(key) && text_.size() < limit_) {
    text_.insert(cursor_, key);
    ++cursor_;
    // Starts one before the cursor so that the new character is drawn too.
    return redraw_from(cursor_ - 1, false);
  }
  return "";
}

}  // namespace doorkit
