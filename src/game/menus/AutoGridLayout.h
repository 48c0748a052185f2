// AutoGridLayout.h — a grid that derives its cell size from a fixed number of columns or rows.
#pragma once

#include "game/core/Behaviour.h"

namespace ui {
struct GridLayout;
struct Vec2;
}

// Sits on a node with a grid ("behaviour": "AutoGridLayout"). The grid's own "columns" setting is the
// fixed column count (_isColumn true); a grid with columns 0 keeps the fixed row count instead. Before
// the grid lays out its children (every frame while shown, and whenever the owner refreshes it after
// changing the children), the cell size is set so that the cells fill the grid's rectangle.
class AutoGridLayout : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "AutoGridLayout"; }
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

    // The cell size for a grid of `width` × `height` with `children` direct children (shown or not).
    // The other count is the children divided by the fixed one, rounded up; with no children it is 0
    // and the size along that axis is not finite (no cell is laid out then).
    struct Input {
        bool isColumn = false;
        int column = 1;
        int row = 1;
        int children = 0;
        float width = 0, height = 0;
        float spacingX = 0, spacingY = 0;
        float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    };
    struct Cells {
        int columns = 0, rows = 0;
        float width = 0, height = 0;
    };
    static Cells CellSize(const Input& in);

    // Sets the grid's cell size from its rectangle as last laid out (and its column count, so that it
    // places the cells as computed). Does nothing while the size is not finite.
    void Refresh();

    bool _isColumn = false;
    int _column = 1; // Below 1 counts as 1.
    int _row = 1; // Below 1 counts as 1.

private:
    ui::GridLayout* grid = nullptr;
};
