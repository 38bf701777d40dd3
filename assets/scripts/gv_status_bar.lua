-- The status bar and the stars panel of the level screen, for scripts/gv_game_loop.lua
-- to place among its children: GVStatusBar{ pause_command = ..., upgrade_command = ... }
-- and GVStarsPanel(). The bar waits below the screen and slides up when the level
-- shows; the stars panel waits above it and slides down in an endless game.
ReadFile( "scripts/gv_panels.lua" )

gGVStatusBar =
{
  w = 800, h = 64,
  hidden_y = 600, shown_y = 536, move_speed = 256,
  pause_x = 8, pause_y = 4,
  level_x = 72, level_y = 4, level_w = 150, level_h = 20, level_size = 16,
  score_x = 72, score_y = 24, score_w = 150, score_h = 36, score_size = 28,
  -- The clock is drawn centred on this point; its signs sit above it.
  timer_x = 400, timer_y = 40,
  sign_x = 240, sign_y = 2, sign_w = 320, sign_h = 18, sign_size = 15,
  progress_x = 590, progress_y = 4,
  target_x = 622, target_w = 170, target_label_y = 6, target_label_h = 22, target_y = 26, target_h = 32,
  target_size = 26,
  upgrade_x = 420, upgrade_y = 4, upgrade_w = 170, upgrade_h = 56,
}

gGVStarsPanel =
{
  x = 290, w = 220, h = 64,
  hidden_y = -64, shown_y = 0, move_speed = 256,
  label_x = 10, label_y = 8, label_w = 88, label_h = 48, label_size = 14,
}

local function BarText( name, x, y, w, h, size, text, font, flags )
  return GVPanelText{ name = name, x = x, y = y, w = w, h = h, size = size, text = text, font = font,
                      colour = gGVPanel.cream, flags = flags or ( kHAlignLeft + kVAlignCenter ) }
end

function GVStatusBar( t )
  t = t or {}
  local s = gGVStatusBar
  local centre = kHAlignCenter + kVAlignCenter
  return GVPanelStatus
  {
    name = "gvpanelstatus", x = 0, y = s.hidden_y, w = s.w, h = s.h,
    start_pos_x = 0, start_pos_y = s.hidden_y, end_pos_x = 0, end_pos_y = s.shown_y, move_speed = s.move_speed,
    timer_pos_x = s.timer_x, timer_pos_y = s.timer_y, progress_pos_x = s.progress_x, progress_pos_y = s.progress_y,
    Bitmap{ name = "back", x = 0, y = 0, image = "ui/surfaces/panel_score.png" },
    -- Beneath the pause button, so it shows while the button is held back.
    Bitmap{ name = "underpause", x = s.pause_x, y = s.pause_y, image = "ui/buttons/pause_buttondown.png" },
    Button
    {
      name = "pause", x = s.pause_x, y = s.pause_y, type = kPush, sound = gGVPanel.click,
      graphics = { "ui/buttons/pause_buttonup.png", "ui/buttons/pause_buttondown.png",
                   "ui/buttons/pause_buttonrollover.png" },
      command = t.pause_command,
    },
    BarText( "level", s.level_x, s.level_y, s.level_w, s.level_h, s.level_size, "#" ),
    BarText( "score", s.score_x, s.score_y, s.score_w, s.score_h, s.score_size, "#0", gGVPanel.font_title ),
    BarText( "open", s.sign_x, s.sign_y, s.sign_w, s.sign_h, s.sign_size, "status_open", nil, centre ),
    BarText( "closed", s.sign_x, s.sign_y, s.sign_w, s.sign_h, s.sign_size, "status_closed", nil, centre ),
    BarText( "goal", s.target_x, s.target_label_y, s.target_w, s.target_label_h, s.level_size, "status_goal" ),
    BarText( "expert", s.target_x, s.target_label_y, s.target_w, s.target_label_h, s.level_size, "status_expert" ),
    BarText( "goal_expert_score", s.target_x, s.target_y, s.target_w, s.target_h, s.target_size, "#0",
             gGVPanel.font_title ),
    Window
    {
      name = "upgrade", x = s.upgrade_x, y = s.upgrade_y, w = s.upgrade_w, h = s.upgrade_h,
      Button
      {
        name = "upgradebutton", x = 0, y = 0, type = kPush, sound = gGVPanel.click,
        graphics = { "ui/buttons/shop_button.png", "ui/buttons/shop_button_p.png", "ui/buttons/shop_button_a.png" },
        command = t.upgrade_command,
        BarText( "label", 0, 0, s.upgrade_w, s.upgrade_h, s.level_size + 4, "status_upgrade", gGVPanel.font_title,
                 centre ),
      },
    },
  }
end

function GVStarsPanel()
  local s = gGVStarsPanel
  return GVPanelStars
  {
    name = "gvpanelstars", x = s.x, y = s.hidden_y, w = s.w, h = s.h,
    start_pos_x = s.x, start_pos_y = s.hidden_y, end_pos_x = s.x, end_pos_y = s.shown_y, move_speed = s.move_speed,
    Bitmap{ name = "back", x = 0, y = 0, image = "ui/surfaces/panel_stars.png" },
    BarText( "label", s.label_x, s.label_y, s.label_w, s.label_h, s.label_size, "status_lives", nil,
             kHAlignLeft + kVAlignCenter ),
  }
end
