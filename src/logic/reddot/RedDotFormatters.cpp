/*
 * Holds the small parts that adapt a badge: conditions on its count, additions to its path, and
 * rules for its text and colour. They keep their settings in bound fields and work out each result
 * from those and the arguments, without changing anything.
 */
#include "logic/reddot/RedDotFormatters.h"

#include "core/text/Strings.h"
#include "engine/scene/Fields.h"
#include "logic/reddot/PathDefinition.h"

namespace qm {

QM_COMPONENT(IsNodeDotCountMoreThanZero);
QM_COMPONENT(IsNodeDotCountMoreThanOne);
QM_COMPONENT(RedDotPathFormatter_IndexBased);
QM_COMPONENT(RedDotPathFormatter_StringBased);
QM_COMPONENT(RedDotTextFormatter_ApplyFormat);
QM_COMPONENT(RedDotTextFormatter_OverrideText);
QM_COMPONENT(RedDotColorFormatter_Conditional);

// Shared by both conditions. With _isInversed set, IsNodeDotCountMoreThanZero is true at a count
// of 0.
void RedDotNodeCondition::Bind(Fields& fields) {
    fields.Value("_isInversed", _isInversed);
}

void RedDotPathFormatter_IndexBased::Bind(Fields& fields) {
    fields.Value("_index", _index);
}

std::string RedDotPathFormatter_IndexBased::GetPath(std::string_view path) const {
    // For "Root.Mail" and index 3 this gives "Root.Mail.3".
    return PathDefinition::ConcatenatePaths(path, _index);
}

void RedDotPathFormatter_StringBased::Bind(Fields& fields) {
    fields.Value("_stringValue", _stringValue);
}

std::string RedDotPathFormatter_StringBased::GetPath(std::string_view path) const {
    return PathDefinition::ConcatenatePaths(path, _stringValue);
}

void RedDotTextFormatter_ApplyFormat::Bind(Fields& fields) {
    fields.Value("_format", _format);
}

std::string RedDotTextFormatter_ApplyFormat::GetFormattedText(int, std::string_view text) const {
    // The pattern "+{VALUE}" turns "5" into "+5". A pattern without the placeholder drops the
    // incoming text.
    return ReplaceAll(_format, ValuePlaceholder, text);
}

void RedDotTextFormatter_OverrideText::Bind(Fields& fields) {
    fields.Optional("_condition", _condition);
    fields.Value("_overrideText", _overrideText);
}

std::string RedDotTextFormatter_OverrideText::GetFormattedText(int dotCount, std::string_view text) const {
    // Without a condition the text passes through unchanged. The higher priority number puts this
    // after ApplyFormat, so the override is not set in its pattern.
    return _condition && _condition->IsTrue(dotCount) ? _overrideText : std::string(text);
}

void RedDotColorFormatter_Conditional::Bind(Fields& fields) {
    fields.Value("_target", _target);
    fields.Optional("_condition", _condition);
    fields.Value("_defaultCol", _defaultCol);
    fields.Value("_trueCol", _trueCol);
    fields.Value("_falseCol", _falseCol);
}

Color RedDotColorFormatter_Conditional::GetFormattedColor(int dotCount) const {
    // The default colour is for a missing condition, not for one that fails; that case gives
    // _falseCol.
    if (!_condition) return _defaultCol;
    return _condition->IsTrue(dotCount) ? _trueCol : _falseCol;
}

}  // namespace qm
