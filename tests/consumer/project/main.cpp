// A program outside the tree that uses each installed library the way the
// README shows, and checks what it gets.
#include <unistd.h>
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>
#include <arraywire/version.hpp>
#include <climits>
#include <cstdio>
#include <fieldfold/generic.hpp>
#include <fieldfold/version.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <serial/map_file.hpp>
#include <serial/serial.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tallyline/tallyline.hpp>
#include <tallyline/version.hpp>
#include <unitwrap/copointed.hpp>
#include <unitwrap/pointed.hpp>
#include <unitwrap/version.hpp>
#include <vector>

namespace {

// Bounds that combine field by field: the smaller first and the larger last win, so {4, 4} with
// {3, 3} gives {3, 4}.
struct Span {
  algebra::Min<int> first;
  algebra::Max<int> last;
};

// The brace lists in useFieldfold fill these fields by position, so reordering them breaks those
// initialisers.
struct Tally {
  std::string names;
  algebra::Sum<int> count;
  Span span;
  std::set<std::string> tags;
};

// Shared by every check in the program; main derives both the final word and the exit status from
// it.
int failures = 0;

// A failure is counted but does not stop the run, so one run reports every failing check.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: %s failed\n", what);
    ++failures;
  }
}

void useTallyline() {
  std::ostringstream out;
  tallyline::Style<> style = tallyline::defStyle;
  // The width covers the whole line: two brackets and " 100%" take 7 of the 20 columns, which
  // leaves 13 for the bar.
  style.styleWidth = tallyline::ConstantWidth{20};
  const tallyline::ProgressBar<> bar =
      tallyline::hNewProgressBar(out, style, 10, tallyline::Progress<>{0, 4, {}});
  tallyline::incProgress(bar, 4);
  // Only the end is compared, because the stream also keeps whatever was drawn before the bar
  // completed.
  check(out.str().ends_with("\r[=============] 100%\n"), "tallyline bar");
}

void useArraywire() {
  const std::vector<double> values{0.5, 1.5, 2.5};
  serial::Builder out;
  serial::put(out, values);
  std::stringstream stream;
  serial::writeTo(stream, out);
  // 8 bytes of element count and three 8-byte doubles make 32.
  check(stream.str().size() == 32, "arraywire encode");
  const auto result = serial::readFrom(stream, serial::get<std::vector<double>>(), 5);
  const auto* done = std::get_if<serial::Done<std::vector<double>>>(&result);
  check(done != nullptr && done->value == values, "arraywire decode");

  // The first read has consumed the stream, so the second decode starts on a new one over the same
  // bytes.
  std::istringstream untrusted(stream.str());
  // The encoded count of 3 is over this limit of 2, so decoding must end in a Fail that names both
  // numbers and the offset of the count.
  const auto capped =
      serial::readFrom(untrusted, serial::withCountLimit(2, serial::get<std::vector<double>>()));
  const auto* fail = std::get_if<serial::Fail>(&capped);
  check(fail != nullptr && serial::to_string(*fail) ==
                               "Failed reading: element count 3 exceeds the limit of 2 at byte 0",
        "arraywire capped read");
}

// serial's compiled part: a file written through a stream, then mapped.
void useArraywireFiles() {
  // The process id in the name keeps concurrent runs from using the same file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quartet-consumer-" + std::to_string(::getpid()) + ".bin"))
                               .string();
  serial::Builder out;
  arraywire::unsafePutVector(out, vec::storable::Vector<double>{0.5, 1.5});
  {
    // The inner scope closes the file, which flushes its buffer, before the file is mapped;
    // otherwise the mapping could miss bytes.
    std::ofstream file(path, std::ios::binary);
    serial::writeTo(file, out);
  }
  const auto result =
      serial::runGet(arraywire::unsafeGetVector<double>(), serial::Bytes::mapFile(path));
  // On POSIX, removing the name leaves an existing mapping intact.
  std::filesystem::remove(path);
  const auto* done = std::get_if<serial::Done<vec::storable::Vector<double>>>(&result);
  check(done != nullptr && done->value == vec::storable::Vector<double>{0.5, 1.5},
        "arraywire mapped file");
}

void useUnitwrap() {
  auto m = unitwrap::point<std::map<std::string, int>>(5);
  auto p = unitwrap::point<std::pair<std::string, int>>(7);
  check(m.size() == 1 && m.at("") == 5, "unitwrap point map");
  // Comparing addresses shows that copoint returns a reference to the pair's own second component
  // and not a copy.
  check(&unitwrap::copoint(p) == &p.second, "unitwrap copoint pair");
}

void useFieldfold() {
  // The merge goes field by field and into the nested Span: names are joined in argument order,
  // counts add to 3, and tags form a union.
  const Tally t =
      fieldfold::gmappend(Tally{"ab", {1}, {{4}, {4}}, {"x"}}, Tally{"cd", {2}, {{3}, {3}}, {"y"}});
  check(t.names == "abcd" && t.count.getSum == 3 && t.span.first.getMin == 3 &&
            t.span.last.getMax == 4 && t.tags == std::set<std::string>{"x", "y"},
        "fieldfold gmappend");
  // The empty Tally must change nothing when combined, so its minimum starts at INT_MAX, which no
  // int exceeds.
  const Tally none = fieldfold::gmempty<Tally>();
  check(none.span.first.getMin == INT_MAX && none.tags.empty(), "fieldfold gmempty");
  check(fieldfold::gmconcat(std::vector{t, t}).names == "abcdabcd", "fieldfold gmconcat");
  // The wrapper gives Tally the general combine and mconcat. The unqualified combine below is
  // found through the wrapper's type by argument-dependent lookup, and adds 3 and 3 to get 6.
  const auto wrapped = fieldfold::GenericSemigroupMonoid{t};
  check(combine(wrapped, wrapped).getGenericSemigroupMonoid.count.getSum == 6, "fieldfold combine");
  // Folding a single element must return it unchanged.
  const auto all = algebra::mconcat(std::vector{wrapped});
  check(all.getGenericSemigroupMonoid.names == "abcd", "fieldfold mconcat");
}

}  // namespace

int main() {
  useTallyline();
  useArraywire();
  useArraywireFiles();
  useUnitwrap();
  useFieldfold();
  // The %s conversions read up to a null character, so each version's data must end with one.
  std::printf("tallyline %s, arraywire %s, unitwrap %s, fieldfold %s: %s\n",
              tallyline::version().data(), arraywire::version().data(), unitwrap::version().data(),
              fieldfold::version().data(), failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
