// tallyline/src/display_cells.hpp: how a terminal takes UTF-8 text, piece by piece: escape
// sequences, control characters, and code points with the columns each takes.
//
// Shared by the width measure and the console's rows, so that both count alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace tallyline::detail {

// One piece of text as a terminal takes it.
struct TextPiece {
  enum class Kind {
    kEscape,     // a CSI, an OSC/DCS/SOS/PM/APC string, or ESC and one byte
    kControl,    // one C0 or C1 control character (not ESC)
    kCodePoint,  // a code point, or one byte of ill-formed UTF-8
  };
  Kind kind;
  std::size_t end;  // the index just past the piece
  std::size_t columns;
  char32_t codePoint;  // of a control or a code point; U+FFFD for an ill-formed byte
};

// Steps through text. A code point's columns can depend on the ones before:
// a pictograph after a zero-width joiner that follows a pictograph joins it
// (an emoji sequence takes the columns of its first pictograph).
class TextWalker {
 public:
  explicit TextWalker(std::string_view text) noexcept : text_(text) {}

  bool done() const noexcept { return at_ >= text_.size(); }
  std::size_t at() const noexcept { return at_; }
  // The piece at at(), which moves past it. Only while !done().
  TextPiece next() noexcept;

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  bool pictograph_ = false;  // the last code point with columns (or joined) was a pictograph
  bool joined_ = false;      // and a zero-width joiner followed it
};

}  // namespace tallyline::detail
