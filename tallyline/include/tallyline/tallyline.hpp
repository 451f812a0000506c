// tallyline/tallyline.hpp: all of tallyline: records, labels and styles, the pure renderer, the
// built-in and smoothed labels and durations, the progress bar handle and its message, the console,
// spinners and tracked ranges.
//
// Each part has a header of its own (tallyline/render.hpp for the renderer alone,
// tallyline/console.hpp for consoles, ...), so that a unit may include only what it uses.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <tallyline/builtin_labels.hpp>
#include <tallyline/console.hpp>
#include <tallyline/default_style.hpp>
#include <tallyline/duration.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/label.hpp>
#include <tallyline/message.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/smoothed_labels.hpp>
#include <tallyline/spinner.hpp>
#include <tallyline/style.hpp>
#include <tallyline/track.hpp>
#include <tallyline/tracked_range.hpp>

/// \namespace tallyline
/// Thread-safe, throttled progress bars for text terminals: a bar (ProgressBar) takes progress
/// reports from any thread and redraws its line in place at a bounded rate, with labels left and
/// right of it; a Console keeps several bars on one stream with lines printed above them, and
/// writes plain lines where the stream is no terminal; renderProgressBar is the pure renderer.
