#include <tallyline/detail/utf8.hpp>

namespace tallyline::detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char lo, unsigned char hi) noexcept {
  return byte >= lo && byte <= hi;
}

}  // namespace

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += text[i++];
      continue;
    }
    // The well-formed sequences: the lead byte fixes the length and the
    // range of the second byte, which excludes overlong forms, surrogates
    // and values above U+10FFFF.
    std::size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3;
      lo = 0xA0;
    } else if (inRange(lead, 0xE1, 0xEC) || inRange(lead, 0xEE, 0xEF)) {
      length = 3;
    } else if (lead == 0xED) {
      length = 3;
      hi = 0x9F;
    } else if (lead == 0xF0) {
      length = 4;
      lo = 0x90;
    } else if (inRange(lead, 0xF1, 0xF3)) {
      length = 4;
    } else if (lead == 0xF4) {
      length = 4;
      hi = 0x8F;
    }
    std::size_t end = i + 1;
    if (length != 0 && end < text.size() &&
        inRange(static_cast<unsigned char>(text[end]), lo, hi)) {
      ++end;
      while (end - i < length && end < text.size() &&
             inRange(static_cast<unsigned char>(text[end]), 0x80, 0xBF)) {
        ++end;
      }
    }
    if (end - i == length) {
      out.append(text.substr(i, length));
    } else if (lead == 0xED && i + 2 < text.size() &&
               inRange(static_cast<unsigned char>(text[i + 1]), 0xA0, 0xBF) &&
               inRange(static_cast<unsigned char>(text[i + 2]), 0x80, 0xBF)) {
      // An encoded surrogate is one (invalid) character: one replacement,
      // as in the code-point form.
      appendUtf8(out, kReplacement);
      end = i + 3;
    } else {
      appendUtf8(out, kReplacement);  // one replacement per maximal ill-formed subpart
    }
    i = end;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) appendUtf8(out, c);
  return out;
}

}  // namespace tallyline::detail
