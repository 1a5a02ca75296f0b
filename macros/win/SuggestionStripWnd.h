#pragma once
// The suggestion strip: a top-most popup along the keyboard's top edge with up to three
// suggestions for the word being typed, in the keyboard's colours (a macro's in the colour of
// the keys' actions). It never takes the activation, so the program typed into keeps it; a tap
// on a suggestion (press and release on the same one) is handed to the application. Its window
// text is the suggestions shown, one a line.
#include "framework/win/Handles.h"
#include "framework/win/Window.h"
#include "macros/Suggestions.h"

#include <array>
#include <functional>
#include <vector>

class CSuggestionStripWnd : public CWnd {
public:
    bool Create(HICON icon, std::function<void(std::size_t)> take);
    // Shows these suggestions; false when they are those shown.
    bool SetSuggestions(const std::vector<gw::Suggestion>& suggestions);
    const std::vector<gw::Suggestion>& Suggestions() const { return suggestions_; }
    // The cell of a point of the client area, or -1.
    int CellAt(POINT at) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();

    std::function<void(std::size_t)> take_;
    std::vector<gw::Suggestion> suggestions_;
    int pressed_ = -1;
    std::array<UniqueGdiObject, 2> fonts_; // the cells' font, and a smaller one for long words
    int fontHeight_ = 0;
};
