-- The look every screen of the game shares: fonts, colours, the pictures and sounds of
-- its buttons, and makers of the widgets its dialogs are built from. Read once by
-- scripts/mainloop.lua; the screens only use what it defines.

kFontTitle = "fonts/vagrounded.mvec"
kFontBody = "fonts/default.mvec"

kColourInk = Color( 59, 42, 32 )
kColourCream = Color( 255, 244, 224 )
kColourChalk = Color( 250, 246, 232 )
kColourChalkShadow = Color( 20, 32, 27 )
kColourWarning = Color( 176, 63, 40 )

kClickSound = "audio/sfx/menu/click.ogg"
kRolloverSound = "audio/sfx/menu/rollover.ogg"

-- Button looks by layer: push buttons normal, pressed, pointer over; toggles and radio
-- rows off, on, off with the pointer over, on with the pointer over.
kPushLook = { "ui/buttons/buttonup.png", "ui/buttons/buttondown.png", "ui/buttons/buttonrollover.png" }
kCheckLook = { "ui/buttons/checkup.png", "ui/buttons/checkdown.png",
               "ui/buttons/checkover.png", "ui/buttons/checkdownover.png" }
kRowLook = { "", "ui/buttons/choosenamedown.png", "ui/buttons/choosenameover.png",
             "ui/buttons/choosenamedown.png" }
kPauseLook = { "ui/buttons/pause_buttonup.png", "ui/buttons/pause_buttondown.png",
               "ui/buttons/pause_buttonrollover.png" }

kPanel = "ui/surfaces/panel.png"
kLargePanel = "ui/surfaces/largedialog.png"
kFullScreenPanel = "ui/surfaces/fullscreendialog.png"
kTextField = "ui/surfaces/textfield.png"

-- Sizes of the pictures above, and the dialog layout they make.
gLook =
{
  button_w = 220, button_h = 56, button_text = 26,
  -- Buttons of the small dialogs.
  small_scale = 0.8, small_w = 176, small_h = 45, small_text = 21,
  check = 44,
  row_w = 340, row_h = 44, row_text = 22,
  panel_x = 190, panel_y = 135, panel_w = 420, panel_h = 330,
  title_h = 58, title_text = 30,
  body_text = 20,
}

-- Scripts that open the loader may name its picture here before they do.
gLoadingPicture = nil

-- A push button with a label from the string table; small = true for dialog buttons.
function PushButton( t )
  local w, h, size, scale = gLook.button_w, gLook.button_h, gLook.button_text, 1
  if t.small then
    w, h, size, scale = gLook.small_w, gLook.small_h, gLook.small_text, gLook.small_scale
  end
  return Button
  {
    name = t.name, x = t.x, y = t.y, type = kPush, scale = scale, graphics = kPushLook,
    sound = kClickSound, rolloversound = kRolloverSound, command = t.command,
    default = t.default, cancel = t.cancel,
    Text{ name = "label", x = 0, y = 0, w = w, h = h, flags = kHAlignCenter + kVAlignCenter,
          label = t.label, font = { kFontTitle, size, kColourCream } },
  }
end

-- The title strip of a panel of width w.
function PanelTitle( label, w )
  return Text{ name = "title", x = 0, y = 8, w = w, h = gLook.title_h - 12,
               flags = kHAlignCenter + kVAlignCenter, label = label,
               font = { kFontTitle, gLook.title_text, kColourCream } }
end

-- Body text in ink on a panel.
function PanelText( t )
  return Text{ name = t.name or "text", x = t.x, y = t.y, w = t.w, h = t.h,
               flags = t.flags or ( kHAlignCenter + kVAlignTop ), label = t.label,
               font = { kFontBody, t.size or gLook.body_text, t.colour or kColourInk } }
end
