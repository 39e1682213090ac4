#pragma once

namespace UICustom {
class Popup;
}

/// The question the home screen asks before the game closes, put so that a grown-up answers it: a
/// small sum with three answers to touch. The right one flushes the settings and ends the frame loop;
/// a wrong one, Back or a touch beyond the panel closes the question and play goes on.
class QuitQuestion {
  public:
    /// Opens it over the running scene; null (logged) when it cannot be made.
    static UICustom::Popup* open();
};
