// What a console window is sent of the screen model: only the runs of cells that changed, one
// span a row; everything again after forget(); the glyph unit of each byte; the rows a
// finished run leaves readable. And the size notice's rule and its lines.
#include "services/model/drawn_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornel {
namespace {

TEST(DrawnCellsTest, TheFirstDrawSendsEveryRowWhole) {
  DrawnCells drawn;
  const std::vector<CellSpan> spans = drawn.take_changes(ScreenModel{});
  ASSERT_EQ(spans.size(), static_cast<std::size_t>(ScreenModel::kRows));
  for (int row = 0; row < ScreenModel::kRows; ++row)
    EXPECT_EQ(spans[row], (CellSpan{.row = row, .first = 0, .last = 79}));
}

TEST(DrawnCellsTest, LaterDrawsSendOnlyTheChangedRunOfEachChangedRow) {
  DrawnCells drawn;
  ScreenModel screen;
  (void)drawn.take_changes(screen);
  EXPECT_TRUE(drawn.take_changes(screen).empty());
  screen.set_cell(3, 10, 'a');
  screen.set_cell(3, 20, 'b');
  screen.set_cell(25, 80, 'z');
  EXPECT_EQ(drawn.take_changes(screen),
            (std::vector<CellSpan>{{.row = 2, .first = 9, .last = 19},
                                   {.row = 24, .first = 79, .last = 79}}));
  // A cell written again with the byte it shows is no change.
  screen.set_cell(3, 10, 'a');
  EXPECT_TRUE(drawn.take_changes(screen).empty());
  drawn.forget();
  EXPECT_EQ(drawn.take_changes(screen).size(), static_cast<std::size_t>(ScreenModel::kRows));
}

TEST(DrawnCellsTest, GlyphUnitsAreTheCodePageGlyphsAndNulIsABlank) {
  struct Case {
    std::uint8_t byte;
    char16_t unit;
  };
  for (const Case& c :
       {Case{0, u' '}, Case{1, u'\u263a'}, Case{13, u'\u266a'}, Case{'A', u'A'},
        Case{127, u'\u2302'}, Case{130, u'\u00e9'}, Case{176, u'\u2591'}, Case{255, u'\u00a0'}}) {
    EXPECT_EQ(glyph_unit(c.byte), c.unit) << static_cast<int>(c.byte);
  }
}

TEST(DrawnCellsTest, RowsInUseEndAtTheLastRowThatIsNotBlank) {
  ScreenModel screen;
  EXPECT_EQ(rows_in_use(screen), 0);
  screen.set_cell(7, 80, 0);  // NUL shows as a blank
  screen.set_cell(4, 80, 'x');
  EXPECT_EQ(rows_in_use(screen), 4);
  screen.set_cell(25, 1, '.');
  EXPECT_EQ(rows_in_use(screen), 25);
}

TEST(SizeNoticeTest, StandsWhileTheWindowIsNarrowerOrLowerThanTheScreen) {
  struct Case {
    int columns, rows;
    bool too_small;
  };
  for (const Case& c : {Case{80, 25, false}, Case{132, 50, false}, Case{79, 25, true},
                        Case{80, 24, true}, Case{0, 0, true}}) {
    EXPECT_EQ(window_too_small(c.columns, c.rows), c.too_small) << c.columns << "x" << c.rows;
  }
}

TEST(SizeNoticeTest, TheNoticeIsWrappedAtBlanksToTheWindow) {
  EXPECT_EQ(size_notice_lines(60, 20),
            (std::vector<std::string>{"Please make this terminal at least 80 columns wide and 25",
                                      "rows high. It is 60 columns by 20 rows now. While it waits",
                                      "for a key, Ctrl-C ends the program."}));
  // A word longer than the window is cut; no more lines than the window has rows.
  EXPECT_EQ(size_notice_lines(4, 2), (std::vector<std::string>{"Plea", "se"}));
}

}  // namespace
}  // namespace vornel
