// The renderer: the exact lines of the default style and of label-less bars,
// the placement of every escape, widths in code points, call counts, and
// counts anywhere in the signed 64-bit range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include <tallyline/tallyline.hpp>
#include <testsupport/call_counter.hpp>

namespace tallyline::testing {
namespace {

const Timing kTiming{};

Style<> defStyleOfWidth(std::int64_t n) {
  Style<> style = defStyle;
  style.styleWidth = ConstantWidth{n};
  return style;
}

// An empty postfix drops the percentage and the space before it, so with one-column delimiters the
// bar gets n - 2 columns.
Style<> labelless(std::int64_t n) {
  Style<> style = defStyleOfWidth(n);
  style.stylePostfix = Label<>{};
  return style;
}

std::string render(const Style<>& style, std::int64_t done, std::int64_t todo) {
  return renderProgressBar(style, Progress<>{done, todo, {}}, kTiming);
}

struct LineCase {
  std::int64_t done;
  std::int64_t todo;
  const char* line;
};

TEST(RenderTest, DefaultStyleAtTwentyColumns) {
  constexpr LineCase kCases[] = {
      {1, 4, "[===>.........]  25%"},      {0, 4, "[.............]   0%"},
      {2, 4, "[======>......]  50%"},      {3, 4, "[=========>...]  75%"},
      {4, 4, "[=============] 100%"},      {5, 4, "[=============] 125%"},
      {1, 3, "[====>........]  33%"},      {0, 0, "[.............] 100%"},
      {-1, 4, "[>................] -25%"},
  };
  const Style<> style = defStyleOfWidth(20);
  // 5/4 would give 16 done characters and is cut to 13, while the label still says 125%. 0/0 reads
  // 100% beside an unfilled bar.
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo));
    EXPECT_EQ(render(style, c.done, c.todo), c.line);
  }
}

TEST(RenderTest, WithoutLabels) {
  EXPECT_EQ(render(labelless(10), 1, 2), "[====>...]");
  EXPECT_EQ(render(labelless(3), 1, 2), "[.]");
  // At width 2 or less no column is left, whatever the progress. INT64_MIN minus the 2 delimiter
  // columns would leave the 64-bit range, so that width tests the arithmetic too.
  for (const std::int64_t n : {std::int64_t{2}, std::int64_t{1}, std::int64_t{0}, INT64_MIN}) {
    for (const std::int64_t done :
         {std::int64_t{-3}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, INT64_MAX}) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(done));
      EXPECT_EQ(render(labelless(n), done, 2), "[]");
    }
  }
}

TEST(RenderTest, TerminalAndConstantWidthRenderAlike) {
  Style<> style = defStyle;
  const std::string atFifty = render(style, 1, 3);
  EXPECT_EQ(atFifty, "[" + std::string(14, '=') + ">" + std::string(28, '.') + "]  33%");
  style.styleWidth = ConstantWidth{50};
  EXPECT_EQ(render(style, 1, 3), atFifty);
}

TEST(RenderTest, DefaultStyleFields) {
  const Style<> style = defStyle;
  EXPECT_EQ(style.styleOpen, "[");
  EXPECT_EQ(style.styleClose, "]");
  EXPECT_EQ(style.styleDone, U'=');
  EXPECT_EQ(style.styleCurrent, U'>');
  EXPECT_EQ(style.styleTodo, U'.');
  EXPECT_EQ(style.styleOnComplete, OnComplete::WriteNewline);
  ASSERT_TRUE(std::holds_alternative<TerminalWidth>(style.styleWidth));
  EXPECT_EQ(std::get<TerminalWidth>(style.styleWidth).n, 50);
  const Progress<> progress{7, 9, {}};
  EXPECT_EQ(runLabel(style.stylePrefix, progress, kTiming), "");
  EXPECT_EQ(runLabel(style.stylePostfix, progress, kTiming), " 78%");
  for (const auto* escape :
       {&style.styleEscapeOpen, &style.styleEscapeClose, &style.styleEscapeDone,
        &style.styleEscapeCurrent, &style.styleEscapeTodo, &style.styleEscapePrefix,
        &style.styleEscapePostfix}) {
    EXPECT_EQ((*escape)(progress), "");
  }
}

TEST(RenderTest, DefaultStyleServesAnyCustomType) {
  struct Job {
    int id;
  };
  // defStyle converts to a style of another custom type, and is also accepted below as it stands.
  // size() counts bytes, which equal columns in an all-ASCII line.
  Style<Job> style = defStyle;
  style.styleWidth = ConstantWidth{20};
  EXPECT_EQ(renderProgressBar(style, Progress<Job>{4, 4, {1}}, kTiming), "[=============] 100%");
  EXPECT_EQ(renderProgressBar(defStyle, Progress<Job>{1, 2, {1}}, kTiming).size(), 50U);
}

// Marks every escape with its own text, so placement is visible.
Style<> markedStyle(std::int64_t n, Label<> prefix, Label<> postfix) {
  Style<> style = defStyleOfWidth(n);
  style.stylePrefix = std::move(prefix);
  style.stylePostfix = std::move(postfix);
  const auto mark = [](const char* m) { return [m](const Progress<>&) { return std::string(m); }; };
  style.styleEscapePrefix = mark("<ep>");
  style.styleEscapeOpen = mark("<eo>");
  style.styleEscapeDone = mark("<ed>");
  style.styleEscapeCurrent = mark("<ec>");
  style.styleEscapeTodo = mark("<et>");
  style.styleEscapeClose = mark("<ex>");
  style.styleEscapePostfix = mark("<eq>");
  return style;
}

TEST(RenderTest, EscapesSitBeforeTheirPiecesAndTakeNoWidth) {
  const Style<> style = markedStyle(15, "ab", "yz");
  EXPECT_EQ(render(style, 1, 2), "<ep>ab <eo>[<ed>===<ec>><et>...<ex>]<eq> yz");
  // Written even when their pieces are empty: no done part, no head, no labels, no bar.
  EXPECT_EQ(render(style, 0, 2), "<ep>ab <eo>[<ed><ec><et>.......<ex>]<eq> yz");
  EXPECT_EQ(render(style, 2, 2), "<ep>ab <eo>[<ed>=======<ec><et><ex>]<eq> yz");
  EXPECT_EQ(render(markedStyle(1, "", ""), 1, 2), "<ep><eo>[<ed><ec><et><ex>]<eq>");
}

TEST(RenderTest, LabelsAndDelimitersWiderThanTheLineAreKeptWhole) {
  const Style<> style = markedStyle(5, "prefix", "postfix");
  // The fixed pieces need 2 + 7 + 8 = 17 columns and the line has 5, so the bar shrinks to nothing
  // and no text is cut.
  EXPECT_EQ(render(style, 1, 2), "<ep>prefix <eo>[<ed><ec><et><ex>]<eq> postfix");
}

TEST(RenderTest, WidthsCountCodePoints) {
  // The fixed pieces that count as 10 columns below take 21 bytes in UTF-8, so counting bytes
  // would leave no bar at all.
  Style<> style = labelless(12);
  style.styleOpen = "\xE2\x9F\xA6";   // U+27E6
  style.styleClose = "\xE2\x9F\xA7";  // U+27E7
  style.styleDone = U'\U0001F7E9';
  style.styleCurrent = U'\u25B6';
  style.styleTodo = U'\u00B7';
  style.stylePrefix = "\xC3\xA9t\xC3\xA9";         // "été"
  style.stylePostfix = U"\u00E0\u00E8\U0001F600";  // three characters, three widths
  // fixed = 1 + 1 + 3 + 1 + 1 + 3 = 10, leaving 2 characters: one done and the head.
  EXPECT_EQ(render(style, 1, 2),
            "\xC3\xA9t\xC3\xA9 \xE2\x9F\xA6\xF0\x9F\x9F\xA9\xE2\x96\xB6\xE2\x9F\xA7 "
            "\xC3\xA0\xC3\xA8\xF0\x9F\x98\x80");
  // A postfix of three non-ASCII characters takes four columns, as three ASCII ones do.
  Style<> ascii = defStyleOfWidth(20);
  ascii.stylePostfix = "abc";
  Style<> wide = ascii;
  wide.stylePostfix = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(render(ascii, 1, 2), "[=======>......] abc");
  EXPECT_EQ(render(wide, 1, 2), "[=======>......] \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(RenderTest, DelimitersTakeTheirCodePointsFromTheBar) {
  struct DelimiterCase {
    const char* delimiter;
    const char* line;
  };
  constexpr DelimiterCase kCases[] = {
      {"", "===>.."},
      {"|", "|==>.|"},
      {"\xE2\x9F\xA6", "\xE2\x9F\xA6==>.\xE2\x9F\xA6"},
      {"\x80", "\x80===>..\x80"},  // a lone continuation byte starts no code point
      {"ab", "ab=>ab"},
  };
  for (const DelimiterCase& c : kCases) {
    SCOPED_TRACE(c.line);
    Style<> style = labelless(6);
    style.styleOpen = c.delimiter;
    style.styleClose = c.delimiter;
    EXPECT_EQ(render(style, 1, 2), c.line);
  }
}

TEST(RenderTest, InvalidFillCharactersAreWrittenAsReplacement) {
  Style<> style = labelless(4);
  style.styleDone = char32_t{0xD800};
  style.styleTodo = char32_t{0x110000};
  EXPECT_EQ(render(style, 1, 1), "[\xEF\xBF\xBD\xEF\xBF\xBD]");
  EXPECT_EQ(render(style, 0, 1), "[\xEF\xBF\xBD\xEF\xBF\xBD]");
}

TEST(RenderTest, EscapesLeftAsTheyAreWriteNothingBesideOnesSet) {
  // Each escape set alone: a style whose other escapes write nothing renders
  // the line of all marks without the others.
  const Style<> marked = markedStyle(15, "ab", "yz");
  const std::string all = render(marked, 1, 2);
  const std::pair<StyleEscape<> Style<>::*, const char*> slots[] = {
      {&Style<>::styleEscapePrefix, "<ep>"}, {&Style<>::styleEscapeOpen, "<eo>"},
      {&Style<>::styleEscapeDone, "<ed>"},   {&Style<>::styleEscapeCurrent, "<ec>"},
      {&Style<>::styleEscapeTodo, "<et>"},   {&Style<>::styleEscapeClose, "<ex>"},
      {&Style<>::styleEscapePostfix, "<eq>"}};
  for (const auto& [kept, mark] : slots) {
    Style<> style = marked;
    std::string expected = all;
    for (const auto& [other, otherMark] : slots) {
      if (other == kept) continue;
      style.*other = StyleEscape<>();
      expected.erase(expected.find(otherMark), 4);
    }
    EXPECT_EQ(render(style, 1, 2), expected) << mark;
  }
  // An empty std::function is an escape that writes nothing, not a failure.
  Style<> empty = marked;
  empty.styleEscapeOpen = std::function<std::string(const Progress<>&)>();
  EXPECT_EQ(render(empty, 1, 2), "<ep>ab [<ed>===<ec>><et>...<ex>]<eq> yz");
}

TEST(RenderTest, ALineOfItsPrefixAloneIsTheOneLaidOutAroundABar) {
  // A line that is its prefix and a space (a spinner's) is copied as it is;
  // the line appended into a buffer is laid out in full, so the two agree
  // on both sides of the width where a bar appears.
  for (const std::string prefix : {"ab", "⠋ scan"}) {
    const auto prefixWidth = static_cast<std::int64_t>(detail::codePointCount(prefix));
    for (std::int64_t width = -1; width <= prefixWidth + 3; ++width) {
      for (const bool escaped : {false, true}) {
        SCOPED_TRACE(prefix + " width " + std::to_string(width) + (escaped ? " escaped" : ""));
        Style<> style = labelless(width);
        style.styleOpen = style.styleClose = "";
        style.stylePrefix = prefix;
        if (escaped) style.styleEscapeTodo = [](const Progress<>&) { return std::string("<t>"); };
        std::string laidOut;
        detail::renderProgressBarInto(laidOut, style, Progress<>{1, 2, {}}, kTiming, "");
        const std::string line = render(style, 1, 2);
        EXPECT_EQ(line, laidOut);
        if (width <= prefixWidth + 1 && !escaped) {
          EXPECT_EQ(line, prefix + " ");
        }
      }
    }
  }
}

TEST(RenderTest, CallsEachLabelAndEscapeOnceWithTheRenderedProgress) {
  struct Job {
    int id;
  };
  // Each function has its own counter and marks its text with its name and
  // the progress it saw, so a piece called twice, skipped or given another
  // progress shows in the line or in its count.
  const auto seen = [](const char* name, const Progress<Job>& p) {
    return std::string(name) + std::to_string(p.progressCustom.id) + "@" +
           std::to_string(p.progressDone);
  };
  const auto labelCounter = [&](const char* name) {
    return testsupport::CallCounter(
        [=](const Progress<Job>& p, const Timing&) { return seen(name, p); });
  };
  const auto escapeCounter = [&](const char* name) {
    return testsupport::CallCounter(
        [=](const Progress<Job>& p) { return "<" + seen(name, p) + ">"; });
  };
  const auto prefix = labelCounter("q"), postfix = labelCounter("p");
  const std::array e{escapeCounter("ep"), escapeCounter("eo"), escapeCounter("ed"),
                     escapeCounter("ec"), escapeCounter("et"), escapeCounter("ex"),
                     escapeCounter("eq")};
  Style<Job> style = defStyle;
  // The style holds copies of the counters while the checks below ask the originals, so copies
  // must share one count.
  style.stylePrefix = prefix;
  style.stylePostfix = postfix;
  style.styleEscapePrefix = e[0];
  style.styleEscapeOpen = e[1];
  style.styleEscapeDone = e[2];
  style.styleEscapeCurrent = e[3];
  style.styleEscapeTodo = e[4];
  style.styleEscapeClose = e[5];
  style.styleEscapePostfix = e[6];
  style.styleWidth = ConstantWidth{16};
  for (int render = 1; render <= 2; ++render) {
    EXPECT_EQ(renderProgressBar(style, Progress<Job>{3, 6, {7}}, kTiming),
              "<ep7@3>q7@3 <eo7@3>[<ed7@3>==<ec7@3>><et7@3>.<ex7@3>]<eq7@3> p7@3");
    EXPECT_EQ(prefix.calls(), static_cast<std::size_t>(render));
    EXPECT_EQ(postfix.calls(), static_cast<std::size_t>(render));
    for (const auto& escape : e) EXPECT_EQ(escape.calls(), static_cast<std::size_t>(render));
  }
}

TEST(RenderTest, AnExceptionFromALabelOrEscapePassesThroughUnchanged) {
  // Not derived from std::exception, so a handler for that type could not catch it. The code tells
  // which function threw.
  struct Boom {
    int code;
  };
  Style<> throwingLabel = defStyle;
  throwingLabel.stylePrefix =
      Label<>([](const Progress<>&, const Timing&) -> std::string { throw Boom{1}; });
  Style<> throwingEscape = defStyle;
  throwingEscape.styleEscapeTodo = [](const Progress<>&) -> std::string { throw Boom{2}; };
  for (const auto& [style, code] : {std::pair{&throwingLabel, 1}, std::pair{&throwingEscape, 2}}) {
    try {
      (void)render(*style, 1, 2);
      ADD_FAILURE() << "no exception";
    } catch (const Boom& e) {
      EXPECT_EQ(e.code, code);
    }
  }
}

TEST(RenderTest, CountsAcrossTheWholeSignedRange) {
  // barWidth 13 in each: fixed 2 for the delimiters, 5 for a 4-wide postfix.
  Style<> style = labelless(20);
  style.stylePostfix = "abcd";
  constexpr LineCase kCases[] = {
      // 13 * (2^63 - 2) overflows 64 bits; the exact floor is 12.
      {INT64_MAX - 1, INT64_MAX, "[============>] abcd"},
      {INT64_MAX, INT64_MAX, "[=============] abcd"},
      {INT64_MAX, 1, "[=============] abcd"},
      {INT64_MIN, INT64_MIN, "[=============] abcd"},
      {1, INT64_MAX, "[.............] abcd"},
      // floor(13 / -2^63) = -1: one head character and all thirteen todo characters.
      {1, INT64_MIN, "[>.............] abcd"},
      {-4, 4, "[>.........................] abcd"},
      // Below -1 the bar is held at twice its width rather than growing without bound.
      {INT64_MIN, 1, "[>.........................] abcd"},
      {INT64_MIN, INT64_MAX, "[>.........................] abcd"},
      {INT64_MAX, 0, "[.............] abcd"},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.todo));
    EXPECT_EQ(render(style, c.done, c.todo), c.line);
  }
}

TEST(RenderTest, RenderingIntoABufferAppendsTheLineAndItsEnding) {
  const Style<> style = markedStyle(15, "ab", "yz");
  const Progress<> progress{1, 2, {}};
  const std::string line = renderProgressBar(style, progress, kTiming);
  std::string out = "before|";
  detail::renderProgressBarInto(out, style, progress, kTiming, "\r\x1b[K");
  EXPECT_EQ(out, "before|" + line + "\r\x1b[K");
  // With room enough the buffer is written in place, never moved.
  std::string roomy;
  // One byte more than the line, for the newline. An unchanged data() afterwards shows that the
  // string was not reallocated.
  roomy.reserve(line.size() + 1);
  const char* const data = roomy.data();
  detail::renderProgressBarInto(roomy, style, progress, kTiming, "\n");
  EXPECT_EQ(roomy, line + "\n");
  EXPECT_EQ(roomy.data(), data);
}

TEST(RenderTest, ALineBeyondAnyStringIsALengthError) {
  // 2^63 four-byte characters: more bytes than a string can hold (or a size_t count).
  Style<> style = labelless(INT64_MAX);
  style.styleTodo = U'\U0001F600';
  // The size itself must be refused: a failed allocation would raise std::bad_alloc and fail this
  // test.
  EXPECT_THROW((void)render(style, 0, 1), std::length_error);
}

}  // namespace
}  // namespace tallyline::testing
