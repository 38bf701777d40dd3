-- The first loading screen of a run, over the main menu: a card with the loading text
-- and the bar the StartLoader window moves while it loads the menu's pictures. The
-- window closes itself when they are in.
local layout =
{
  card_x = 180, card_y = 225, card_w = 440, card_h = 150,
  text_y = 22, text_h = 50, text_size = 30,
  -- The bar's centre, on the card.
  bar_x = 220, bar_y = 100,
}

MakeDialog
{
  StartLoader
  {
    name = "startloader", x = layout.card_x, y = layout.card_y, w = layout.card_w, h = layout.card_h,
    progress_pos_x = layout.bar_x, progress_pos_y = layout.bar_y,
    Bitmap{ name = "card", x = 0, y = 0, image = "ui/loading/start_card.png" },
    Text{ name = "loading", x = 0, y = layout.text_y, w = layout.card_w, h = layout.text_h,
          flags = kHAlignCenter + kVAlignCenter, label = "loading",
          font = { kFontTitle, layout.text_size, kColourInk } },
  },
}
