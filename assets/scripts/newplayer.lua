-- Name entry for a new player, or for renaming one when the caller set gNameEntry to
-- { name = the current name } first: closes with the name typed (blanks at both ends
-- taken off), or with nothing on Cancel. OK shows only while the field holds text; an
-- empty name or one already in use stays and says so. The field takes at most
-- name_length characters.
local layout =
{
  text_y = 74, text_h = 36,
  field_x = 50, field_y = 120, field_w = 320, field_h = 46,
  edit_inset_x = 12, edit_inset_y = 8, edit_h = 30, edit_size = 24, name_length = 16,
  status_y = 176, status_h = 40, status_size = 18,
  ok_x = 24, cancel_x = 220, buttons_y = 246,
}

local entry = gNameEntry or {}
gNameEntry = nil
local renaming = entry.name ~= nil

local function Accept()
  local name = TrimSpaces( GetLabel( "entry" ) )
  if name == "" then
    SetLabel( "status", GetString( "player_name_empty" ) )
    return
  end
  if not ( renaming and name == entry.name ) and IsNameInUse( name ) then
    SetLabel( "status", GetString( "player_name_taken" ) )
    return
  end
  CloseWindow( name )
end

MakeDialog
{
  Window
  {
    name = "newplayer", x = gLook.panel_x, y = gLook.panel_y, w = gLook.panel_w, h = gLook.panel_h,
    Bitmap{ name = "panel", x = 0, y = 0, image = kPanel },
    PanelTitle( renaming and "player_rename_title" or "player_new", gLook.panel_w ),
    PanelText{ x = 0, y = layout.text_y, w = gLook.panel_w, h = layout.text_h, label = "player_enter_name" },
    Bitmap{ name = "field", x = layout.field_x, y = layout.field_y, image = kTextField },
    TextEdit{ name = "entry", x = layout.field_x + layout.edit_inset_x, y = layout.field_y + layout.edit_inset_y,
              w = layout.field_w - 2 * layout.edit_inset_x, h = layout.edit_h, length = layout.name_length,
              enablewindow = "ok", font = { kFontBody, layout.edit_size, kColourInk } },
    PanelText{ name = "status", x = 0, y = layout.status_y, w = gLook.panel_w, h = layout.status_h,
               size = layout.status_size, colour = kColourWarning },
    PushButton{ name = "ok", x = layout.ok_x, y = layout.buttons_y, label = "player_ok", small = true,
                default = true, command = Accept },
    PushButton{ name = "cancel", x = layout.cancel_x, y = layout.buttons_y, label = "player_cancel",
                small = true, cancel = true, command = function() CloseWindow() end },
  },
}
-- The current name goes in as a value, never as script text.
if renaming then SetLabel( "entry", entry.name ) end
EnableWindow( "ok", renaming )
SetFocus( "entry" )
