-- The sending of a score, over the hiscore screen: the name the score goes into the
-- table under, or an on-line account with its password (the player's earned medals go
-- with it). The dialog window starts the values: gNameEdit, gAccountEdit, gPassEdit,
-- gRemember and gEligibleScore; the password is taken out of its global at once. Send
-- calls SubmitToServer; the dialog closes itself when the score is in, and shows the
-- service's message with OK when it is not.
local layout =
{
  panel_x = 130, panel_y = 95, panel_w = 540, panel_h = 380,
  score_y = 62, score_h = 30,
  label_x = 30, label_w = 170, label_h = 46,
  field_x = 200, field_w = 320, rows_y = { 100, 152, 204, 256 },
  edit_inset_x = 12, edit_inset_y = 8, edit_h = 30, edit_size = 22, edit_length = 24,
  remember_y = 256,
  send_x = 82, cancel_x = 282, buttons_y = 310,
  message_y = 110, message_h = 150,
}

local password = gPassEdit or ""
gPassEdit = nil

local function Field( name, row, secret )
  local y = layout.rows_y[row]
  return Window{ name = name .. "_field", x = layout.field_x, y = y, w = layout.field_w, h = layout.label_h,
    Bitmap{ name = name .. "_back", x = 0, y = 0, image = kTextField },
    TextEdit{ name = name, x = layout.edit_inset_x, y = layout.edit_inset_y,
              w = layout.field_w - 2 * layout.edit_inset_x, h = layout.edit_h, length = layout.edit_length,
              password = secret, font = { kFontBody, layout.edit_size, kColourInk } },
  }
end

local function Label( label, row )
  return PanelText{ name = label, x = layout.label_x, y = layout.rows_y[row], w = layout.label_w,
                    h = layout.label_h, label = label, flags = kHAlignLeft + kVAlignCenter }
end

-- A dialog button that closes the dialog itself: the dialog is no modal of the script's
-- own, so the button names the modal it lies in.
local function CloseButton( name, x, label, cancel )
  return Button
  {
    name = name, x = x, y = layout.buttons_y, type = kPush, scale = gLook.small_scale, graphics = kPushLook,
    sound = kClickSound, rolloversound = kRolloverSound, close = true, cancel = cancel,
    Text{ name = "label", x = 0, y = 0, w = gLook.small_w, h = gLook.small_h, flags = kHAlignCenter + kVAlignCenter,
          label = label, font = { kFontTitle, gLook.small_text, kColourCream } },
  }
end

local function Send()
  SubmitToServer( GetLabel( "nameedit" ), GetLabel( "accountedit" ), GetLabel( "passedit" ),
                  GetButtonToggleState( "remember" ) )
end

-- Entry while the dialog is open; the connecting line once the score is on its way.
local entry = { "nameedit_field", "accountedit_field", "passedit_field", "submit_name", "submit_account",
                "submit_password", "submit_remember", "remember", "submittoserver", "cancel", "score" }
function SwitchModes( submitting )
  for _, name in ipairs( entry ) do EnableWindow( name, not submitting ) end
  EnableWindow( "submitconnect", submitting )
  EnableWindow( "submiterror", false )
  EnableWindow( "submiterrorok", false )
  if not submitting then
    EnableWindow( "submittoserver", GetLabel( "nameedit" ) ~= "" or GetLabel( "accountedit" ) ~= "" )
  end
end

MakeDialog
{
  Window
  {
    name = "submitpanel", x = layout.panel_x, y = layout.panel_y, w = layout.panel_w, h = layout.panel_h,
    Bitmap{ name = "panel", x = 0, y = 0, image = kLargePanel },
    PanelTitle( "submit_title", layout.panel_w ),
    PanelText{ name = "score", x = 0, y = layout.score_y, w = layout.panel_w, h = layout.score_h,
               label = GetString( "submit_score", tostring( gEligibleScore or 0 ) ) },
    Label( "submit_name", 1 ), Field( "nameedit", 1, false ),
    Label( "submit_account", 2 ), Field( "accountedit", 2, false ),
    Label( "submit_password", 3 ), Field( "passedit", 3, true ),
    Label( "submit_remember", 4 ),
    Button{ name = "remember", x = layout.field_x, y = layout.remember_y, type = kToggle, graphics = kCheckLook,
            sound = kClickSound },
    PushButton{ name = "submittoserver", x = layout.send_x, y = layout.buttons_y, label = "submit_send", small = true,
                default = true, command = Send },
    CloseButton( "cancel", layout.cancel_x, "submit_cancel", true ),
    PanelText{ name = "submitconnect", x = 20, y = layout.message_y, w = layout.panel_w - 40, h = layout.message_h,
               label = "submit_connect" },
    PanelText{ name = "submiterror", x = 20, y = layout.message_y, w = layout.panel_w - 40, h = layout.message_h,
               colour = kColourWarning },
    CloseButton( "submiterrorok", ( layout.panel_w - gLook.small_w ) / 2, "submit_ok", false ),
  },
}
-- The starting values go in as values, never as script text.
SetLabel( "nameedit", gNameEdit or "" )
SetLabel( "accountedit", gAccountEdit or "" )
SetLabel( "passedit", password )
SetButtonToggleState( "remember", gRemember == true )
password = nil
SetFocus( "nameedit" )
