-- The hiscore screen, after the loading screen of load part 3: the table of the current
-- game mode on this computer, and with an on-line service the service's tables, the
-- player's rank there and the sending of the best score not sent yet. The HiscoreWindow
-- fills the rows and shows or hides every text by the screen's state (GetState); this
-- script keeps the buttons in step with it (UpdateButtons). With "hiscorelocal" set the
-- screen shows this computer's table only.
local layout =
{
  title_y = 20, title_h = 56, title_size = 40,
  mode_x = 250, mode_y = 80, mode_w = 300, mode_h = 40, mode_size = 26, arrow = 60,
  left_x = 70, left_y = 150, left_w = 400, left_h = 362,
  heading_h = 34, heading_size = 22,
  row_y = 40, row_h = 27, rank_w = 40, badge_x = 44, name_x = 80, name_w = 200, score_x = 284, score_w = 110,
  row_size = 20,
  right_x = 490, right_y = 160, right_w = 250,
  text_h = 60, text_size = 17,
  back_x = 312, back_y = 530,
}

local localOnly = IsEnabled( "hiscorelocal" )

local function Heading( name, label )
  return Text{ name = name, x = 0, y = 0, w = layout.left_w, h = layout.heading_h,
               flags = kHAlignCenter + kVAlignCenter, label = label,
               font = { kFontTitle, layout.heading_size, kColourInk } }
end

local function RowText( name, x, w, flags )
  return function( r )
    return Text{ name = name( r ), x = x, y = layout.row_y + ( r - 1 ) * layout.row_h, w = w, h = layout.row_h - 2,
                 flags = flags + kVAlignCenter, font = { kFontBody, layout.row_size, kColourInk } }
  end
end

local function RightText( name, label, y, colour )
  return PanelText{ name = name, x = layout.right_x, y = y, w = layout.right_w, h = layout.text_h, label = label,
                    size = layout.text_size, colour = colour }
end

local function Arrow( name, x, y, flip )
  return Button{ name = name, x = x, y = y, type = kPush, hflip = flip, sound = kClickSound,
                 graphics = { "ui/buttons/arrowleft_up.png", "ui/buttons/arrowleft_down.png",
                              "ui/buttons/arrowleft_over.png" } }
end

local left = { name = "leftpanel", x = layout.left_x, y = layout.left_y, w = layout.left_w, h = layout.left_h,
  Heading( "local", "hiscore_local" ),
  Heading( "global", "hiscore_global" ),
  Heading( "topplayers", "hiscore_topplayers" ),
  Heading( "category" ),
  Arrow( "categoryleft", 0, -6, false ),
  Arrow( "categoryright", layout.left_w - layout.arrow, -6, true ),
}
local rank = RowText( function( r ) return tostring( r ) end, 0, layout.rank_w, kHAlignRight )
local name = RowText( function( r ) return "name" .. r end, layout.name_x, layout.name_w, kHAlignLeft )
local score = RowText( function( r ) return "score" .. r end, layout.score_x, layout.score_w, kHAlignRight )
for r = 1, 10 do
  table.insert( left, rank( r ) )
  table.insert( left, Bitmap{ name = "hv_" .. r, x = layout.badge_x, y = layout.row_y + ( r - 1 ) * layout.row_h - 1,
                              image = "hiscore/p1icon.png" } )
  table.insert( left, name( r ) )
  table.insert( left, score( r ) )
end
-- The page arrows under the rows: back up the table, and on down it.
table.insert( left, Arrow( "scrollup", layout.left_w / 2 - layout.arrow - 10, layout.left_h - layout.arrow, false ) )
table.insert( left, Arrow( "scrolldown", layout.left_w / 2 + 10, layout.left_h - layout.arrow, true ) )

-- Which buttons the state allows; the window has already shown or hidden the texts.
function UpdateButtons()
  local state = GetState()
  local online = not localOnly
  EnableWindow( "gamemodeleft", state == 0 or state == 4 )
  EnableWindow( "gamemoderight", state == 0 or state == 4 )
  EnableWindow( "categoryleft", online and ( state == 4 or state == 5 ) )
  EnableWindow( "categoryright", online and ( state == 4 or state == 5 ) )
  EnableWindow( "view", online and state ~= 1 and state ~= 2 )
  EnableWindow( "viewlocal", online and state ~= 0 )
  EnableWindow( "submit", online and ScoreAvailable() )
  EnableWindow( "privacy", online )
end

MakeDialog
{
  HiscoreWindow
  {
    name = "hiscore", x = 0, y = 0, w = 800, h = 600,
    Bitmap{ name = "background", x = 0, y = 0, image = "hiscore/highscore_background.png" },
    Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
          flags = kHAlignCenter + kVAlignCenter, label = "hiscore_title",
          font = { kFontTitle, layout.title_size, kColourInk } },
    Text{ name = "gamemode", x = layout.mode_x, y = layout.mode_y, w = layout.mode_w, h = layout.mode_h,
          flags = kHAlignCenter + kVAlignCenter, font = { kFontTitle, layout.mode_size, kColourWarning } },
    Arrow( "gamemodeleft", layout.mode_x - layout.arrow, layout.mode_y - 10, false ),
    Arrow( "gamemoderight", layout.mode_x + layout.mode_w, layout.mode_y - 10, true ),
    Window( left ),
    Window{ name = "rightpanel", x = 0, y = 0, w = 800, h = 600,
      RightText( "info", "hiscore_info", layout.right_y ),
    },
    Window{ name = "rightpanelsmall", x = 0, y = 0, w = 800, h = 600 },
    RightText( "eligible", "hiscore_eligible", layout.right_y + 64 ),
    RightText( "eligibleasterisk", "hiscore_eligibleasterisk", layout.right_y + 362 ),
    RightText( "server", "hiscore_server", layout.right_y ),
    RightText( "error", nil, layout.right_y, kColourWarning ),
    RightText( "congratulations", "hiscore_congratulations", layout.right_y ),
    RightText( "dnq", "hiscore_dnq", layout.right_y ),
    RightText( "yourrank", nil, layout.right_y + 64 ),
    RightText( "yourrankglobalinfo", "hiscore_rankinfo", layout.right_y + 64 ),
    RightText( "rankvalue", nil, layout.right_y + 64 ),
    PushButton{ name = "view", x = layout.right_x + 42, y = layout.right_y + 128, label = "hiscore_view", small = true },
    PushButton{ name = "viewlocal", x = layout.right_x + 42, y = layout.right_y + 184, label = "hiscore_viewlocal",
                small = true },
    PushButton{ name = "submit", x = layout.right_x + 42, y = layout.right_y + 240, label = "hiscore_submit",
                small = true },
    PushButton{ name = "privacy", x = layout.right_x + 42, y = layout.right_y + 296, label = "hiscore_privacy",
                small = true, command = function() LaunchPrivacyPolicy() end },
    PushButton{ name = "back", x = layout.back_x, y = layout.back_y, label = "hiscore_back", small = true,
                cancel = true, command = function() CloseWindow() end },
  },
}
