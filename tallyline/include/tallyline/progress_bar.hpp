// tallyline: a thread-safe, throttled progress bar for text terminals. This
// header is the whole library: records, labels, styles, the pure renderer,
// the built-in and smoothed labels and durations, the progress bar handle,
// bar messages, the console, spinners and tracked ranges.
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
