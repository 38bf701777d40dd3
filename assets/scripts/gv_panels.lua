-- What the level's panels share: their look, the curves they fly in and out along, the
-- card each shows, and makers of their texts and buttons. Read by every panel script
-- (scripts/gv_panel_*.lua, scripts/gve_panel_*.lua) before it builds its panel.

gGVPanel =
{
  font_title = "fonts/vagrounded.mvec",
  font_body = "fonts/default.mvec",
  ink = Color( 59, 42, 32 ),
  cream = Color( 255, 244, 224 ),
  warm = Color( 176, 63, 40 ),
  green = Color( 28, 112, 102 ),
  enter_curve = "config/curves/fx_start.xml",
  exit_curve = "config/curves/fx_end.xml",
  -- The card flies in to the centre of the screen; it waits above the screen until then.
  card_x = 140, card_y = -400, card_w = 520, card_h = 380,
  title_y = 12, title_h = 46, title_size = 32,
  body_size = 21, line_h = 30,
  button_look = { "ui/buttons/buttonup.png", "ui/buttons/buttondown.png", "ui/buttons/buttonrollover.png" },
  button_w = 220, button_h = 60, button_text = 26,
  small_scale = 0.8, small_w = 176, small_h = 48, small_text = 21,
  click = "audio/sfx/menu/click.ogg",
  rollover = "audio/sfx/menu/rollover.ogg",
}

-- The panel window itself: the whole screen, so its backdrop darkens the level.
function GVPanelPlace( t )
  t.x, t.y, t.w, t.h = 0, 0, 800, 600
  t.enter_curve = gGVPanel.enter_curve
  t.exit_curve = gGVPanel.exit_curve
  return t
end

-- The card child "panel" that the curves move, with its picture.
function GVPanelCard( picture, children )
  local card = { name = "panel", x = gGVPanel.card_x, y = gGVPanel.card_y,
                 w = gGVPanel.card_w, h = gGVPanel.card_h,
                 Bitmap{ name = "card", x = 0, y = 0, image = picture } }
  for i = 1, table.getn( children ) do
    table.insert( card, children[ i ] )
  end
  return Window( card )
end

-- A line of text; text is a label of the string table, or "#" and the text itself.
function GVPanelText( t )
  return Text{ name = t.name, x = t.x, y = t.y, w = t.w, h = t.h or gGVPanel.line_h,
               flags = t.flags or ( kHAlignLeft + kVAlignCenter ), label = t.text,
               font = { t.font or gGVPanel.font_body, t.size or gGVPanel.body_size, t.colour or gGVPanel.ink } }
end

-- The title in the card's header strip.
function GVPanelTitle( text )
  return GVPanelText{ name = "title", x = 0, y = gGVPanel.title_y, w = gGVPanel.card_w, h = gGVPanel.title_h,
                      flags = kHAlignCenter + kVAlignCenter, text = text, font = gGVPanel.font_title,
                      size = gGVPanel.title_size, colour = gGVPanel.cream }
end

-- A push button; the panel holds it disabled while the card moves. small = true for a
-- row of three.
function GVPanelButton( t )
  local w, h, size, scale = gGVPanel.button_w, gGVPanel.button_h, gGVPanel.button_text, 1
  if t.small then
    w, h, size, scale = gGVPanel.small_w, gGVPanel.small_h, gGVPanel.small_text, gGVPanel.small_scale
  end
  return Button
  {
    name = t.name, x = t.x, y = t.y, type = kPush, scale = scale, graphics = gGVPanel.button_look,
    sound = gGVPanel.click, rolloversound = gGVPanel.rollover, default = t.default, command = t.command,
    Text{ name = "label", x = 0, y = 0, w = w, h = h, flags = kHAlignCenter + kVAlignCenter,
          label = t.text, font = { gGVPanel.font_title, size, gGVPanel.cream } },
  }
end

-- The texture name of a picture as an image file.
function GVPanelImage( name )
  if string.find( name, "%.png$" ) then return name end
  return name .. ".png"
end
