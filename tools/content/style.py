"""The game's look in one place: named colours, one palette per restaurant, line widths.

Flat style: solid fills, one dark ink outline, a lighter band for the lit top and a darker
offset shape for the shadow; no gradients, so pictures stay crisp at 800x600.
"""

# Shared colours of the interface.
INK = "#3b2a20"            # outlines and dark text
INK_SOFT = "#6b5242"
CREAM = "#fff4e0"
PAPER = "#f6e3bf"
PAPER_DARK = "#e2c796"
TOMATO = "#e0573c"
TOMATO_LIGHT = "#f07a5c"
TOMATO_DARK = "#b03f28"
MINT = "#2a9d8f"
MINT_LIGHT = "#4cbcad"
MINT_DARK = "#1c7066"
MUSTARD = "#f2b134"
MUSTARD_LIGHT = "#f8cd6a"
MUSTARD_DARK = "#c98a17"
SKY = "#9fd4ea"
WOOD = "#a0643a"
WOOD_LIGHT = "#c4834f"
WOOD_DARK = "#70431f"
CHALK = "#2f4a3e"          # the menu board
CHALK_LIGHT = "#3c5d4f"
WHITE = "#ffffff"
BLACK = "#000000"
SHADOW = "#000000"
SHADOW_OPACITY = 0.22

# Stand-in pictures: neutral, so nobody mistakes them for finished art.
STANDIN_TILE = "#d8d2c8"
STANDIN_EDGE = "#8a8478"
STANDIN_STRIPE = "#f2c12e"
STANDIN_TEXT = "#2b2b2b"

OUTLINE = 3                # ink outline of interface shapes
CORNER = 14                # corner radius of buttons and panels
FONT = "DejaVu Sans"


class Palette:
    """The colours of one restaurant: its wall, floor, accent and trim."""

    def __init__(self, name, title, wall, wall_dark, floor, floor_dark, accent, accent_dark,
                 trim, sign):
        self.name = name
        self.title = title
        self.wall = wall
        self.wall_dark = wall_dark
        self.floor = floor
        self.floor_dark = floor_dark
        self.accent = accent
        self.accent_dark = accent_dark
        self.trim = trim
        self.sign = sign


RESTAURANTS = {
    1: Palette("vessa", "Vessa's Cafe", wall="#f3d9b1", wall_dark="#dcb98a",
               floor="#b9764a", floor_dark="#935832", accent=TOMATO, accent_dark=TOMATO_DARK,
               trim=CREAM, sign=MUSTARD),
    2: Palette("quenby", "Quenby's Garden", wall="#cfe8c4", wall_dark="#a9cf9a",
               floor="#d7c59a", floor_dark="#b5a276", accent="#4f9d4a", accent_dark="#36733a",
               trim="#fbf7e8", sign="#f4a259"),
    3: Palette("italian", "Trattoria", wall="#f6eadb", wall_dark="#e2cfb6",
               floor="#8c4a3c", floor_dark="#6b3327", accent="#c8343b", accent_dark="#932228",
               trim="#3f8f4e", sign="#fdfbf6"),
    4: Palette("japan", "Sakura House", wall="#f4e4e6", wall_dark="#e3c6cb",
               floor="#c9a46c", floor_dark="#a5814c", accent="#33407a", accent_dark="#222c58",
               trim="#e88ea3", sign="#fbf3e6"),
    5: Palette("vessa_tv", "Vessa TV Studio", wall="#3d2f5c", wall_dark="#2a1f42",
               floor="#5a4a7d", floor_dark="#43365f", accent="#f2b134", accent_dark="#c98a17",
               trim="#e85d9a", sign="#fff4e0"),
}

# Seat colours, in the order of the chair names (the tint of colour n of the customer masks).
SEAT_COLOURS = {
    "grey": "#8c8c8c", "red": "#d9453b", "green": "#3fae4f", "blue": "#3f6fd1",
    "yellow": "#e6c12c", "purple": "#a14fc2", "turquoise": "#2fbfae",
}

# One hue per customer kind (folders 1 to 10), so stand-ins of different kinds differ.
CUSTOMER_HUES = ("#e9b38f", "#9fc3e8", "#c9b2e3", "#f2a7a7", "#a8d8a8",
                 "#f2d38f", "#b9c6cf", "#f0b7d6", "#c2dca0", "#d8b48f")
