// The one reader of vectors of records that convert in bulk. It does what the array reader does
// for such a vector (see vector_reader.hpp), with the element's size and field width as values.
#include <arraywire/detail/bulk_vectors.hpp>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include <arraywire/detail/count.hpp>
#include <arraywire/detail/pieces.hpp>
#include <arraywire/detail/put_elements.hpp>
#include <serial/detail/byte_swap.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace arraywire::detail {

namespace {

// Short runs field by field, as serial::detail::swapRun converts them.
template <std::size_t W>
void swapFieldsInline(std::byte* dst, const std::byte* src, std::size_t fields) {
  for (std::size_t i = 0; i < fields; ++i) {
    serial::detail::reverseField<W>(dst + i * W, src + i * W);
  }
}

// Converts `fields` fields of `width` bytes between memory and the wire.
void swapFields(std::byte* dst, const std::byte* src, std::size_t fields, std::size_t width) {
  if (std::endian::native == std::endian::little &&
      fields * width < serial::detail::kInlineRunBelow) {
    switch (width) {
      case 1:
        return swapFieldsInline<1>(dst, src, fields);
      case 2:
        return swapFieldsInline<2>(dst, src, fields);
      case 4:
        return swapFieldsInline<4>(dst, src, fields);
      default:
        return swapFieldsInline<8>(dst, src, fields);
    }
  }
  switch (width) {
    case 1:
      return serial::detail::bigEndianRun<1>(dst, src, fields);
    case 2:
      return serial::detail::bigEndianRun<2>(dst, src, fields);
    case 4:
      return serial::detail::bigEndianRun<4>(dst, src, fields);
    default:
      return serial::detail::bigEndianRun<8>(dst, src, fields);
  }
}

// Appends the n elements whose wire bytes lie at p, converted through a
// buffer that stays in the nearest cache (as SequenceAssembly does): the
// vector's own room would be value-initialised first, a pass more.
void appendFromWire(BulkVector& v, const std::byte* p, std::size_t n) {
  const BulkVector::Kind& kind = v.kind();
  const std::size_t perBuffer = kWireBufferBytes / kind.elementSize;
  alignas(std::max_align_t) std::byte buffer[kWireBufferBytes];
  while (n > 0) {
    const std::size_t part = n < perBuffer ? n : perBuffer;
    swapFields(buffer, p, part * kind.elementSize / kind.fieldWidth, kind.fieldWidth);
    kind.append(v.get(), buffer, part);
    p += part * kind.elementSize;
    n -= part;
  }
}

class BulkReader {
 public:
  using value_type = BulkVector;

  explicit BulkReader(const BulkVector::Kind& kind) noexcept : kind_(&kind) {}

  std::optional<BulkVector> tryRead(serial::Input& in) const {
    if (in.available() < kCountSize) return std::nullopt;
    const std::int64_t count = decodeCount(in.cursor());
    if (!in.admitsCount(count)) return std::nullopt;
    in.advance(kCountSize);
    std::optional<BulkVector> v(std::in_place, *kind_);
    if (count <= 0) return v;
    const auto n = static_cast<std::uint64_t>(count);
    const std::size_t width = kind_->elementSize;
    if (in.available() / width < n) return std::nullopt;
    const auto length = static_cast<std::size_t>(n);
    kind_->reserve(v->get(), length);
    appendFromWire(*v, in.cursor(), length);
    in.advance(length * width);
    return v;
  }

  serial::Task<BulkVector> read(serial::Input& in) const {
    co_await in.demandInput(kCountSize);
    const std::int64_t count = decodeCount(in.cursor());
    in.checkCount(count);
    in.advance(kCountSize);
    if (count <= 0) co_return BulkVector(*kind_);
    const auto n = static_cast<std::uint64_t>(count);
    const std::size_t width = kind_->elementSize;
    // A count whose bytes no input could hold waits for input that never
    // comes, and so fails on missing input.
    const std::size_t need = n > std::numeric_limits<std::size_t>::max() / width
                                 ? std::numeric_limits<std::size_t>::max()
                                 : static_cast<std::size_t>(n) * width;
    if (!co_await in.demandBuffered(need)) {
      // The input ended inside the elements: fail where the first missing
      // one starts, as reading them one by one would. This reader is the
      // outermost, where an element's index names no place (see
      // serial::ReadFailure::path), so the failure is left as it is.
      in.skip(in.buffered() / width * width);
      co_await in.demandInput(width);
    }
    co_return decodeBuffered(in, static_cast<std::size_t>(n));
  }

 private:
  // Never inlined, so that its loops run in a frame of their own, not in
  // the coroutine's.
  [[gnu::noinline]] BulkVector decodeBuffered(serial::Input& in, std::size_t n) const {
    BulkVector v(*kind_);
    kind_->reserve(v.get(), n);
    alignas(std::max_align_t) std::byte spanning[kWireBufferBytes];
    forEachRunOf(in, n, kind_->elementSize, spanning,
                 [&v](const std::byte* p, std::size_t count) { appendFromWire(v, p, count); });
    in.skip(n * kind_->elementSize);
    return v;
  }

  const BulkVector::Kind* kind_;
};

using BulkMachine = serial::Machine<BulkVector, BulkReader>;

BulkOutcome outcomeOf(const BulkVector::Kind& kind, serial::Result<BulkVector>&& result) {
  using State = BulkOutcome::State;
  serial::detail::MachineOwner none(nullptr, nullptr);
  if (auto* done = std::get_if<serial::Done<BulkVector>>(&result)) {
    return {State::done, std::move(done->value), std::move(done->rest), std::move(none), {}};
  }
  if (auto* partial = std::get_if<serial::Partial<BulkVector>>(&result)) {
    return {State::partial,
            BulkVector(kind),
            {},
            serial::detail::PartialAccess::release(std::move(*partial)),
            {}};
  }
  return {State::failed,
          BulkVector(kind),
          {},
          std::move(none),
          std::move(std::get<serial::Fail>(result))};
}

}  // namespace

BulkOutcome::BulkOutcome(State s, BulkVector v, serial::Bytes r, serial::detail::MachineOwner m,
                         serial::Fail f) noexcept
    : state(s),
      value(std::move(v)),
      rest(std::move(r)),
      machine(std::move(m)),
      failure(std::move(f)) {}

BulkOutcome::~BulkOutcome() = default;

TakenFailure::operator serial::Fail() const noexcept { return std::move(outcome.failure); }

void putBulk(serial::Builder& out, std::size_t size, std::size_t fieldWidth, const std::byte* data,
             std::size_t n) {
  putFixedWidthOf(out, n, size, [&](std::byte* p, std::size_t i, std::size_t run) {
    swapFields(p, data + i * size, run * size / fieldWidth, fieldWidth);
  });
}

BulkOutcome runBulkPartial(const BulkVector::Kind& kind, serial::Bytes first) {
  return outcomeOf(kind, BulkMachine::run(BulkReader(kind), std::move(first)));
}

BulkOutcome runBulkWhole(const BulkVector::Kind& kind, serial::Bytes input) {
  return outcomeOf(kind, serial::detail::runGetWhole(BulkReader(kind), std::move(input)));
}

BulkOutcome feedBulk(const BulkVector::Kind& kind, serial::detail::MachineOwner machine,
                     serial::detail::ChunkSource source, bool untilSettled) {
  return outcomeOf(kind, BulkMachine::feed(std::move(machine), source, untilSettled));
}

}  // namespace arraywire::detail
