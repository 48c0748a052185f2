// AutoGridLayoutTest.cpp — cell sizes from a fixed column or row count, and the grid placing with them.
#include "game/menus/AutoGridLayout.h"

#include "../CaseNames.h"
#include "game/core/Ui.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Checks how AutoGridLayout divides a rectangle into cells, first as plain arithmetic and then on
// a real node tree. A table gives CellSize a fixed column or row count and expects the other
// count, rounded up from the children, with the cell size. The last test takes the same numbers
// through Awake, Refresh and a layout pass, and then empties the grid.
struct CellCase {
    const char* what;
    AutoGridLayout::Input in;
    int columns, rows;
    float width, height;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.what; }

class AutoGridCells : public ::testing::TestWithParam<CellCase> { };

// In the first row 20 children in 4 columns make 5 rows. The width is (1000 - 40 padding - 30
// spacing) / 4 = 232.5 and the height (800 - 40 - 40) / 5 = 144.
TEST_P(AutoGridCells, FillTheRectangle)
{
    const CellCase& c = GetParam();
    AutoGridLayout::Cells cells = AutoGridLayout::CellSize(c.in);
    EXPECT_EQ(cells.columns, c.columns) << c.what;
    EXPECT_EQ(cells.rows, c.rows) << c.what;
    EXPECT_FLOAT_EQ(cells.width, c.width) << c.what;
    EXPECT_FLOAT_EQ(cells.height, c.height) << c.what;
}

// Input fields: isColumn, column, row, children, width, height, spacingX, spacingY, pads l r t b.
INSTANTIATE_TEST_SUITE_P(Table, AutoGridCells,
    ::testing::Values(CellCase { "the worked example: 4 fixed columns, 20 children",
                          { true, 4, 1, 20, 1000, 800, 10, 10, 20, 20, 20, 20 }, 4, 5, 232.5f, 144 },
        CellCase { "a part page of the same grid: 5 children take 2 rows",
            { true, 4, 1, 5, 1000, 800, 10, 10, 20, 20, 20, 20 }, 4, 2, 232.5f, 375 },
        CellCase { "fixed rows: 5 children over 2 rows take 3 columns",
            { false, 1, 2, 5, 310, 210, 5, 10, 0, 0, 0, 0 }, 3, 2, 100, 100 },
        CellCase { "a column count below 1 counts as 1", { true, 0, 1, 3, 100, 300, 0, 0, 0, 0, 0, 0 }, 1, 3,
            100, 100 },
        CellCase { "a row count below 1 counts as 1", { false, 1, -2, 4, 400, 50, 0, 0, 0, 0, 0, 0 }, 4, 1,
            100, 50 }),
    testsupport::PrintedName());

// With no children there are 0 rows to share the height among, so the height is not finite, while
// the width still follows from the 4 fixed columns.
TEST(AutoGridLayout, NoChildrenGiveNoFiniteCellAlongTheDerivedAxis)
{
    AutoGridLayout::Cells cells
        = AutoGridLayout::CellSize({ true, 4, 1, 0, 1000, 800, 10, 10, 20, 20, 20, 20 });
    EXPECT_EQ(cells.rows, 0);
    EXPECT_FLOAT_EQ(cells.width, 232.5f);
    EXPECT_FALSE(std::isfinite(cells.height));
}

TEST(AutoGridLayout, TheGridPlacesItsChildrenInTheComputedCells)
{
    ui::Node root("root");
    auto gridNode = std::make_unique<ui::Node>("grid");
    gridNode->rect.SetFixed({ 0, 0 }, { 500, 400 }, { 1000, 800 });
    auto& grid = gridNode->gridLayout.emplace();
    grid.columns = 4;
    grid.spacing = { 10, 10 };
    grid.padLeft = grid.padRight = grid.padTop = grid.padBottom = 20;
    for (int i = 0; i < 20; ++i)
        gridNode->AddChild(std::make_unique<ui::Node>("cell"));
    // The tree now owns the node, but the node itself has not moved, so the grid reference taken
    // above stays valid.
    ui::Node* node = root.AddChild(std::move(gridNode));
    auto* autoGrid = static_cast<AutoGridLayout*>(node->AddBehaviour(std::make_unique<AutoGridLayout>()));
    // Gives the grid its 1000 x 800 rectangle before the cells are worked out from it.
    ui::LayoutTree(root, { 0, 0, 1000, 800 });
    autoGrid->Awake();
    autoGrid->Refresh();
    EXPECT_TRUE(autoGrid->_isColumn);
    EXPECT_EQ(autoGrid->_column, 4);
    EXPECT_FLOAT_EQ(grid.cellSize.x, 232.5f);
    EXPECT_FLOAT_EQ(grid.cellSize.y, 144);
    // Refresh changes the cell size only; the children get their new rectangles in this second
    // pass.
    ui::LayoutTree(root, { 0, 0, 1000, 800 });
    // Child 19 is in the fourth column of the fifth row, at 747.5,636. Its right edge is at 980,
    // which leaves exactly the right padding of 20.
    ui::Rect last = node->Child(19)->worldRect;
    EXPECT_FLOAT_EQ(last.x, 20 + 3 * (232.5f + 10));
    EXPECT_FLOAT_EQ(last.y, 20 + 4 * (144 + 10));
    EXPECT_FLOAT_EQ(last.w, 232.5f);

    // Emptied, the grid keeps its last finite cells instead of taking an infinite size.
    while (node->ChildCount() > 0)
        node->Child(0)->Destroy();
    ui::Node::FlushDestroyed();
    autoGrid->Refresh();
    EXPECT_FLOAT_EQ(grid.cellSize.y, 144);
}

} // namespace
