#pragma once

// What the readers of EventList.inc share.

/// Applies `macro` to each of up to sixteen parenthesised parameters, with commas between the results.
#define QM_EVENT_PARAMS(macro, ...) __VA_OPT__(QM_EVENT_SCAN(QM_EVENT_SCAN(QM_EVENT_STEP(macro, __VA_ARGS__))))
#define QM_EVENT_STEP(macro, first, ...) macro first __VA_OPT__(, QM_EVENT_AGAIN QM_EVENT_CALL(macro, __VA_ARGS__))
#define QM_EVENT_AGAIN() QM_EVENT_STEP
#define QM_EVENT_CALL ()
#define QM_EVENT_SCAN(...) QM_EVENT_RESCAN(QM_EVENT_RESCAN(QM_EVENT_RESCAN(QM_EVENT_RESCAN(__VA_ARGS__))))
#define QM_EVENT_RESCAN(...) QM_EVENT_SAME(__VA_ARGS__)
#define QM_EVENT_SAME(...) __VA_ARGS__

// Only an OptionalText argument may be left out of a call. A LongFormText is optional in the catalog too, but leaving
// it out chooses the builder's short form.
#define QM_EVENT_DEFAULT_Text
#define QM_EVENT_DEFAULT_Int
#define QM_EVENT_DEFAULT_Long
#define QM_EVENT_DEFAULT_Double
#define QM_EVENT_DEFAULT_Bool
#define QM_EVENT_DEFAULT_LongFormText
#define QM_EVENT_DEFAULT_OptionalText = std::nullopt
