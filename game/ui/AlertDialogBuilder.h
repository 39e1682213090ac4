#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace common {

class Dialog;

/// Assembles an alert into a `Dialog`: an optional yellow title, a white message and up to two
/// 140 × 60 buttons (negative left, positive right) on a stretchable panel 350 … 450 + 40 wide,
/// centred on the window. A button with a callback calls it with the dialog (closing is then the
/// callback's business); one without closes the dialog.
class AlertDialogBuilder {
  public:
    using ButtonCallback = std::function<void(Dialog*)>;

    static std::shared_ptr<AlertDialogBuilder> create();
    virtual ~AlertDialogBuilder();

    void setTitle(const std::string& text);
    void setMessage(const std::string& text);
    /// Replaces any earlier positive (right) button.
    void setPositiveButton(const std::string& text, const ButtonCallback& callback);
    /// Replaces any earlier negative (left) button.
    void setNegativeButton(const std::string& text, const ButtonCallback& callback);

    /// A new dialog holding the alert; open it with `Dialog::open`. The dialog keeps copies of the
    /// callbacks, so it may outlive the builder.
    Dialog* build() const;

  private:
    struct ButtonRecord {
        std::string text;
        ButtonCallback callback;
    };

    std::string title_;
    std::string message_;
    std::optional<ButtonRecord> positive_;
    std::optional<ButtonRecord> negative_;
};

} // namespace common
