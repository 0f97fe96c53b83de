#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/Color.h"
#include "core/Enum.h"
#include "engine/scene/Component.h"
#include "logic/reddot/RedDotContainer.h"

namespace qm {

QM_ENUM(ColorTarget, Image, Text);

/// A test of a badge's count.
class RedDotNodeCondition : public Component {
public:
    bool IsTrue(int dotCount) const { return Holds(dotCount) != _isInversed; }

private:
    void Bind(Fields& fields) override;
    virtual bool Holds(int dotCount) const = 0;

    bool _isInversed = false;
};

class IsNodeDotCountMoreThanZero final : public RedDotNodeCondition {
    bool Holds(int dotCount) const override { return dotCount > 0; }
};

class IsNodeDotCountMoreThanOne final : public RedDotNodeCondition {
    bool Holds(int dotCount) const override { return dotCount > 1; }
};

/// Adds a number to the path. Call the container's RefreshPath after changing it.
class RedDotPathFormatter_IndexBased final : public Component, public IRedDotPathFormatter {
public:
    void SetIndex(int index) { _index = index; }
    std::string GetPath(std::string_view path) const override;

private:
    void Bind(Fields& fields) override;

    int _index = 0;
};

/// Adds a name to the path. Call the container's RefreshPath after changing it.
class RedDotPathFormatter_StringBased final : public Component, public IRedDotPathFormatter {
public:
    void SetValue(std::string value) { _stringValue = std::move(value); }
    std::string GetPath(std::string_view path) const override;

private:
    void Bind(Fields& fields) override;

    std::string _stringValue;
};

/// One step from a count to a badge's text. Lower priorities go first.
class IRedDotTextFormatter {
public:
    virtual ~IRedDotTextFormatter() = default;
    virtual int Priority() const = 0;
    virtual std::string GetFormattedText(int dotCount, std::string_view text) const = 0;
};

/// Sets the text in a pattern, such as "+{VALUE}".
class RedDotTextFormatter_ApplyFormat final : public Component, public IRedDotTextFormatter {
public:
    static constexpr std::string_view ValuePlaceholder = "{VALUE}";

    int Priority() const override { return 0; }
    std::string GetFormattedText(int dotCount, std::string_view text) const override;

private:
    void Bind(Fields& fields) override;

    std::string _format{ValuePlaceholder};
};

/// Shows a fixed text in place of the count while its condition holds.
class RedDotTextFormatter_OverrideText final : public Component, public IRedDotTextFormatter {
public:
    int Priority() const override { return 10; }
    std::string GetFormattedText(int dotCount, std::string_view text) const override;

private:
    void Bind(Fields& fields) override;

    Handle<RedDotNodeCondition> _condition;
    std::string _overrideText;
};

/// Chooses the colour of a badge's image or text.
class IRedDotColorFormatter {
public:
    virtual ~IRedDotColorFormatter() = default;
    virtual ColorTarget Target() const = 0;
    virtual Color GetFormattedColor(int dotCount) const = 0;
};

/// One colour while its condition holds and another while it does not.
class RedDotColorFormatter_Conditional final : public Component, public IRedDotColorFormatter {
public:
    ColorTarget Target() const override { return _target; }
    Color GetFormattedColor(int dotCount) const override;

private:
    void Bind(Fields& fields) override;

    ColorTarget _target = ColorTarget::Image;
    Handle<RedDotNodeCondition> _condition;
    Color _defaultCol = Colors::White;
    Color _trueCol = Colors::White;
    Color _falseCol = Colors::White;
};

}  // namespace qm
