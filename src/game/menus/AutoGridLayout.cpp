// AutoGridLayout.cpp — cell sizes from the grid's rectangle, its spacing, margins and children.
#include "game/menus/AutoGridLayout.h"

#include "game/core/Log.h"
#include "game/core/Ui.h"

#include <algorithm>
#include <cmath>

// Fixes one count, derives the other from the children, then shares out what spacing and margins
// leave. With 7 children, 3 columns, width 330, spacing 10 and margins of 5 on each side, there
// are 3 rows and each cell is (330 - 20 - 10) / 3 = 100 wide.
AutoGridLayout::Cells AutoGridLayout::CellSize(const Input& in)
{
    Cells out;
    auto roundedUp = [&](int fixed) {
        // Divided as doubles, because integer division would lose a partly filled line: 7 / 3 must
        // become 3, not 2.
        return static_cast<int>(std::ceil(static_cast<double>(in.children) / static_cast<double>(fixed)));
    };
    if (in.isColumn) {
        out.columns = std::max(1, in.column);
        out.rows = roundedUp(out.columns);
    } else {
        out.rows = std::max(1, in.row);
        out.columns = roundedUp(out.rows);
    }
    // Real division: no children gives a size that is not finite, and no cell is laid out.
    out.width = static_cast<float>((double(in.width) - (out.columns - 1) * double(in.spacingX)
                                       - (double(in.padLeft) + double(in.padRight)))
        / double(out.columns));
    out.height = static_cast<float>((double(in.height) - (out.rows - 1) * double(in.spacingY)
                                        - (double(in.padTop) + double(in.padBottom)))
        / double(out.rows));
    return out;
}

void AutoGridLayout::Awake()
{
    grid = GetNode().Get<ui::GridLayout>();
    if (!grid) {
        platform::Log::Warn(
            "AutoGridLayout: '" + GetNode().Name() + "' has no grid; its cells keep their size");
        return;
    }
    // The mode is settled here, before Refresh writes its own column count into the grid; read
    // later, a grid with fixed rows would look like one with fixed columns.
    if (grid->columns > 0) {
        _isColumn = true;
        _column = grid->columns;
    }
}

void AutoGridLayout::Refresh()
{
    if (!grid)
        return;
    ui::Node& node = GetNode();
    // The world rectangle includes the node's scale, while spacing and margins are used unscaled,
    // so it is divided out: 600 wide at scale 2 counts as 300. A scale of zero or below counts as
    // 1.
    float scale = node.worldScale > 0 ? node.worldScale : 1;
    Input in;
    in.isColumn = _isColumn;
    in.column = _column;
    in.row = _row;
    in.children = static_cast<int>(node.ChildCount());
    in.width = node.worldRect.w / scale;
    in.height = node.worldRect.h / scale;
    in.spacingX = grid->spacing.x;
    in.spacingY = grid->spacing.y;
    in.padLeft = grid->padLeft;
    in.padRight = grid->padRight;
    in.padTop = grid->padTop;
    in.padBottom = grid->padBottom;
    Cells cells = CellSize(in);
    // Zero or negative sizes are refused too, as when spacing and margins take up the whole
    // rectangle. The grid then keeps its previous cell size and column count.
    if (!std::isfinite(cells.width) || !std::isfinite(cells.height) || cells.width <= 0 || cells.height <= 0)
        return;
    grid->cellSize = { cells.width, cells.height };
    grid->columns = cells.columns;
}
