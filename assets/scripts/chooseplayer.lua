-- The player list: up to ten names in two columns, one chosen; New player asks for a
-- name, Rename gives the chosen player a new one (making it current), Delete removes the
-- chosen player, OK makes the chosen player current. Without a chosen row nothing acts on
-- any player. Closes with true when the players or the current player changed, so the
-- menu greets anew.
local layout =
{
  title_y = 56, title_h = 50,
  column_x = { 70, 390 }, rows = 5, first_row_y = 128, row_step = 54,
  name_inset = 14,
  buttons_y = 410, new_x = 72, rename_x = 290, delete_x = 508, ok_x = 290, ok_y = 478,
}

local changed = false

-- Called by the ChoosePlayerWindow with the current player, the number of players and
-- their names; the rows beyond the names are hidden.
function UpdatePlayerChoices( current, count, names )
  for i = 0, 9 do
    local row = "button" .. i
    local name = names[i + 1]
    -- A hidden row must not stay chosen for a player that is gone.
    SetButtonToggleState( row, false )
    EnableWindow( row, name ~= nil )
    -- Shown as typed: a "<" or backslash in a name is not markup.
    if name then SetLabel( row, ( string.gsub( name, "([<\\])", "\\%1" ) ) ) end
  end
  EnableWindow( "delete", count > 0 )
  EnableWindow( "rename", count > 0 )
  EnableWindow( "ok", count > 0 )
  if current >= 0 then SetButtonToggleState( "button" .. current, true ) end
end

local function NewPlayer()
  local name = DoModal( "scripts/newplayer.lua" )
  if not name then return end
  CreateNewUser( name )
  changed = true
  SetPlayerChoices()
end

local function RenamePlayer()
  local chosen = GetCurrentSelectedUser()
  if chosen < 0 then return end
  gNameEntry = { name = GetSelectedPlayerName() }
  local name = DoModal( "scripts/newplayer.lua" )
  if not name then return end
  SetCurrentUser( chosen )
  ChangeCurrentUserName( name )
  changed = true
  SetPlayerChoices()
end

local function DeletePlayer()
  local chosen = GetCurrentSelectedUser()
  if chosen < 0 then return end
  DeleteUser( chosen )
  changed = true
  SetPlayerChoices()
end

local function Choose()
  local chosen = GetCurrentSelectedUser()
  if chosen >= 0 and UserChanged() then
    SetCurrentUser( chosen )
    changed = true
  end
  CloseWindow( changed )
end

local function Row( i )
  local column = 1
  local line = i
  if i >= layout.rows then
    column = 2
    line = i - layout.rows
  end
  return Button
  {
    name = "button" .. i, x = layout.column_x[column], y = layout.first_row_y + line * layout.row_step,
    type = kRadio, graphics = kRowLook, sound = kClickSound,
    Text{ name = "label", x = layout.name_inset, y = 0, w = gLook.row_w - 2 * layout.name_inset,
          h = gLook.row_h, flags = kHAlignLeft + kVAlignCenter,
          font = { kFontTitle, gLook.row_text, kColourInk } },
  }
end

-- One radio group: choosing a row lets go of the others.
local rows = { BeginGroup() }
for i = 0, 9 do table.insert( rows, Row( i ) ) end
rows.name = "players"
rows.x = 0
rows.y = 0
rows.w = 800
rows.h = 600

MakeDialog
{
  Bitmap{ name = "background", x = 0, y = 0, image = kFullScreenPanel },
  Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
        flags = kHAlignCenter + kVAlignCenter, label = "player_title",
        font = { kFontTitle, gLook.title_text + 6, kColourInk } },
  -- The buttons come first: the list sets them up as soon as it is made.
  PushButton{ name = "new", x = layout.new_x, y = layout.buttons_y, label = "player_new", command = NewPlayer },
  PushButton{ name = "rename", x = layout.rename_x, y = layout.buttons_y, label = "player_rename",
              command = RenamePlayer },
  PushButton{ name = "delete", x = layout.delete_x, y = layout.buttons_y, label = "player_delete",
              command = DeletePlayer },
  PushButton{ name = "ok", x = layout.ok_x, y = layout.ok_y, label = "player_ok", default = true,
              command = Choose },
  ChoosePlayerWindow( rows ),
}
