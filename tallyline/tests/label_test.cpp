// Labels and their combinators for any custom type, the UTF-8 repair of
// labels built from strings, and the completeness test of a progress.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/tallyline.hpp>

namespace tallyline::testing {
namespace {

struct Job {
  std::string name;
};

const Timing kTiming{};

// S comes from the progress (or is the default), so any label form converts.
template <class S = std::monostate>
std::string textOf(const std::type_identity_t<Label<S>>& label,
                   const Progress<S>& progress = {0, 0, S{}}) {
  // Called without a progress, this runs the label on 0 of 0 with a std::monostate; a label that
  // needs a Job gets it through the progress argument, which also fixes S.
  return runLabel(label, progress, kTiming);
}

TEST(LabelTest, EmptyFormsAllGiveTheEmptyText) {
  EXPECT_EQ(textOf(Label<>{}), "");
  EXPECT_EQ(textOf(msg("")), "");
  EXPECT_EQ(textOf(""), "");
  EXPECT_EQ(textOf(U""), "");
  EXPECT_EQ(textOf(concatLabels<std::monostate>({})), "");
}

TEST(LabelTest, ConcatenationIsAssociativeWithTheEmptyLabelAsIdentity) {
  const Label<> a = msg("a"), b = msg("b"), c = msg("c"), empty;
  EXPECT_EQ(textOf((a + b) + c), "abc");
  EXPECT_EQ(textOf(a + (b + c)), "abc");
  EXPECT_EQ(textOf(concatLabels<std::monostate>({a, b, c})), "abc");
  // Adds the results of msg directly, without first storing them as Label<> objects as the lines
  // above do.
  EXPECT_EQ(textOf(msg("a") + msg("b") + msg("c")), "abc");
  EXPECT_EQ(textOf(empty + a), "a");
  EXPECT_EQ(textOf(a + empty), "a");
}

TEST(LabelTest, FunctionLabelsSeeTheProgressAndTimingTheyAreRunOn) {
  const Label<Job> label([](const Progress<Job>& p, const Timing& t) {
    return p.progressCustom.name + ":" + std::to_string(p.progressDone) + ":" +
           std::to_string(t.timingLastUpdate.time_since_epoch().count());
  });
  // The last update is 7 ns after the epoch, and the label prints the raw tick count, so the
  // expected "7" relies on Timestamp counting nanoseconds.
  const Timing timing{Timestamp{}, Timestamp{std::chrono::nanoseconds{7}}};
  EXPECT_EQ(runLabel(label, Progress<Job>{3, 9, {"copy"}}, timing), "copy:3:7");
}

TEST(LabelTest, ConcatenationRunsBothSidesOnTheSameProgress) {
  const Label<Job> name(
      [](const Progress<Job>& p, const Timing&) { return p.progressCustom.name; });
  // Built-in labels, msg and plain strings mix with a Label<Job> without naming Job again.
  const Label<Job> line = name + msg(" ") + exact + " " + percentage;
  // The two spaces before "25%" have different sources: one is the " " in the sum, the other is
  // padding, since percentage right-aligns its number to the width of "100%".
  EXPECT_EQ(textOf(line, Progress<Job>{1, 4, {"copy"}}), "copy 1/4  25%");
  EXPECT_EQ(textOf(line, Progress<Job>{2, 4, {"move"}}), "move 2/4  50%");
}

TEST(LabelTest, ListConcatenationKeepsOrder) {
  const Label<Job> name(
      [](const Progress<Job>& p, const Timing&) { return p.progressCustom.name; });
  EXPECT_EQ(textOf(concatLabels<Job>({"<", name, exact, ">"}), Progress<Job>{5, 10, {"x"}}),
            "<x 5/10>");
}

TEST(LabelTest, ComposedTextsOfAnyLength) {
  // Composed labels write into one buffer, in place while short and on the
  // heap beyond: texts that outgrow it keep every piece in order.
  const std::string a(150, 'a'), b(150, 'b');
  const Label<Job> name(
      [](const Progress<Job>& p, const Timing&) { return p.progressCustom.name; });
  const Progress<Job> progress{5, 10, {std::string(300, 'n')}};
  // 150 + 5 + 150 = 305 bytes; the two cases below reach 605 and 604, with the long piece coming
  // from a function label instead of a fixed text.
  EXPECT_EQ(textOf(msg(a) + exact + msg(b), progress), a + " 5/10" + b);
  EXPECT_EQ(textOf(name + exact + name, progress),
            progress.progressCustom.name + " 5/10" + progress.progressCustom.name);
  EXPECT_EQ(textOf(concatLabels<Job>({a, name, b, percentage}), progress),
            a + progress.progressCustom.name + b + " 50%");
  Style<Job> style = defStyle;
  style.styleWidth = ConstantWidth{10};
  style.stylePostfix = exact + msg(a);
  // The postfix alone is 155 characters against a width of 10, so no bar characters remain between
  // the brackets. Of the two spaces, one separates the postfix and the other is the padding from
  // exact.
  EXPECT_EQ(renderProgressBar(style, progress, kTiming), "[]  5/10" + a);
}

TEST(LabelTest, RepetitionConcatenatesCopies) {
  const Label<Job> name(
      [](const Progress<Job>& p, const Timing&) { return p.progressCustom.name; });
  EXPECT_EQ(textOf(repeatLabel(name, 3), Progress<Job>{0, 1, {"ab"}}), "ababab");
  EXPECT_EQ(textOf(repeatLabel(name, 1), Progress<Job>{0, 1, {"ab"}}), "ab");
  const Label<Job> dashes = repeatLabel(msg("-"), 4);
  EXPECT_EQ(textOf(dashes, Progress<Job>{0, 1, {}}), "----");
  // Huge counts: an empty text is done at once, a text beyond any string is refused up front.
  EXPECT_EQ(textOf(repeatLabel(Label<>{}, INT64_MAX)), "");
  // Two bytes times 2^63 - 1 is 2^64 - 2, which still fits a 64-bit size_t, so a check for a
  // wrapped product alone would miss it; the limit has to be the string's maximum size.
  EXPECT_THROW((void)textOf(repeatLabel(msg("ab"), INT64_MAX)), std::length_error);
}

TEST(LabelTest, RepetitionBelowOneIsRejected) {
  const Label<> label = msg("a");
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    SCOPED_TRACE(count);
    // The message is examined as well as the type, hence the try block: it must name the rule and
    // the rejected count, down to INT64_MIN. An exception of another type leaves the loop and
    // fails the test.
    try {
      (void)repeatLabel(label, count);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("at least once"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(count)), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)repeatLabel(msg("a"), count), std::invalid_argument);
  }
}

TEST(LabelTest, AnEmptyFunctionIsRejected) {
  EXPECT_THROW(Label<>{Label<>::Function{}}, std::invalid_argument);
  // A null function pointer must be refused when the label is built, just like an empty Function,
  // and not at the first run.
  std::string (*none)(const Progress<>&, const Timing&) = nullptr;
  EXPECT_THROW(Label<>{none}, std::invalid_argument);
}

TEST(LabelTest, AnExceptionFromTheFunctionPassesThrough) {
  // Boom does not derive from std::exception, so a handler for that type on the way out would not
  // intercept it.
  struct Boom {};
  const Label<> label =
      msg("a") + Label<>([](const Progress<>&, const Timing&) -> std::string { throw Boom{}; });
  EXPECT_THROW(textOf(label), Boom);
}

// Inputs must hold no NUL byte, because each is also passed through c_str(), which would end
// there. A character following a hex escape must not be a hex digit, or the compiler reads it as
// part of the escape; 'z' is not one.
struct Utf8Case {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(LabelTest, PlainStringsAreRepairedOnce) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The number of replacements is part of the contract. An encoded surrogate (three bytes) or a
  // truncated sequence gives one U+FFFD, while overlong and out-of-range forms give one per byte:
  // C0 AF becomes two, F4 90 80 80 becomes four.
  const Utf8Case cases[] = {
      {"ascii", "abc", "abc"},
      {"multi-byte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"encoded high surrogate", "a\xED\xA0\x80z", "a" + fffd + "z"},
      {"encoded low surrogate", "\xED\xBF\xBF", fffd},
      {"surrogate pair as two sequences", "\xED\xA0\xBD\xED\xB8\x80", fffd + fffd},
      {"last before surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"stray continuation", "a\x80z", "a" + fffd + "z"},
      {"truncated at end", "a\xE2\x82", "a" + fffd},
      {"truncated then ascii", "\xF0\x9F\x98z", fffd + "z"},
      {"overlong two-byte", "\xC0\xAF", fffd + fffd},
      {"overlong three-byte", "\xE0\x80\xAF", fffd + fffd + fffd},
      {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"invalid lead", "\xFF", fffd},
      {"highest scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textOf(c.input), c.expected);
    EXPECT_EQ(textOf(c.input.c_str()), c.expected);
  }
}

TEST(LabelTest, CodePointStringsReplaceNonScalarValues) {
  // The invalid values are given as numbers because the language does not allow a surrogate or a
  // value above 0x10FFFF as a universal character name. They are the first and last surrogates and
  // the first value past the Unicode range; each becomes one U+FFFD.
  const std::u32string lone{U'a', char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, U'z'};
  EXPECT_EQ(textOf(lone), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
  EXPECT_EQ(textOf(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(LabelTest, MsgKeepsItsBytes) {
  // Starts with the same encoded surrogate, ED A0 80, that a plain string would have replaced;
  // through msg all five bytes come out unchanged.
  const std::string raw = "\xED\xA0\x80\x80\xFF";
  EXPECT_EQ(textOf(msg(raw)), raw);
}

TEST(LabelTest, CodePointCountOverEveryLengthAndPosition) {
  // Counted in steps of eight, four and one byte: a continuation byte at each
  // position of texts up to 40 bytes, among ASCII, lead and stray bytes.
  const auto naive = [](std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes whose top two bits are not 10. Thus 0xFF and a lead byte without its
    // continuation count as one each, and a stray 0x80 or 0xBF counts as none.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return count;
  };
  constexpr char kBytes[] = {'a', '\x80', '\xBF', '\xC3', '\xFF', '\x7F', '\x40', '\xE2'};
  for (std::size_t length = 0; length <= 40; ++length) {
    // When at equals length no position matches, so the unmodified pattern is tested too; for
    // length 0 that is the empty text.
    for (std::size_t at = 0; at <= length; ++at) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) {
        // Since 7 is odd, the index visits all eight entries before repeating, and length shifts
        // the starting point: length 3 picks entries 3, 2, 1.
        text += i == at ? '\x80' : kBytes[(i * 7 + length) % sizeof kBytes];
      }
      SCOPED_TRACE(std::to_string(length) + " bytes, continuation at " + std::to_string(at));
      EXPECT_EQ(detail::codePointCount(text), naive(text));
    }
  }
}

TEST(ProgressTest, CompleteExactlyWhenDoneReachesTodo) {
  EXPECT_TRUE(isComplete(Progress<>{0, 0, {}}));
  EXPECT_TRUE(isComplete(Progress<>{5, 3, {}}));
  EXPECT_TRUE(isComplete(Progress<>{INT64_MIN, INT64_MIN, {}}));
  EXPECT_FALSE(isComplete(Progress<>{-1, 0, {}}));
  EXPECT_FALSE(isComplete(Progress<>{INT64_MIN, INT64_MAX, {}}));
  // Also requires isComplete to be usable in a constant expression.
  static_assert(isComplete(Progress<int>{4, 4, 0}));
}

}  // namespace
}  // namespace tallyline::testing
