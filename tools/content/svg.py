"""Small SVG writing helpers and the picture and animation records the families return."""

from xml.sax.saxutils import escape, quoteattr

import style

# Frames of an animation sheet keep this many empty pixels around them, so filtering
# never pulls in a neighbour's pixels.
SHEET_GAP = 2
# The renderer keeps no texture with a side above this on the graphics card.
MAX_SIDE = 1024


def num(v):
    """A number as SVG wants it: no trailing zeros."""
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s != "-0" else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append("%s=%s" % (k, quoteattr(num(v) if isinstance(v, (int, float)) else v)))
    return " ".join(out)


def rect(x, y, w, h, fill, r=0, stroke=None, sw=None, opacity=None):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=r or None, fill=fill,
                                stroke=stroke, stroke_width=sw, opacity=opacity)


def circle(cx, cy, r, fill, stroke=None, sw=None, opacity=None):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke,
                                  stroke_width=sw, opacity=opacity)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=None, opacity=None):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke,
                                   stroke_width=sw, opacity=opacity)


def path(d, fill, stroke=None, sw=None, opacity=None, join="round", cap="round"):
    return "<path %s/>" % attrs(d=d, fill=fill, stroke=stroke, stroke_width=sw,
                                opacity=opacity, stroke_linejoin=join if stroke else None,
                                stroke_linecap=cap if stroke else None)


def line(x1, y1, x2, y2, stroke, sw, opacity=None):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                                stroke_linecap="round", opacity=opacity)


def poly(points, fill, stroke=None, sw=None, opacity=None):
    pts = " ".join("%s,%s" % (num(x), num(y)) for x, y in points)
    return "<polygon %s/>" % attrs(points=pts, fill=fill, stroke=stroke, stroke_width=sw,
                                   stroke_linejoin="round" if stroke else None, opacity=opacity)


def text(x, y, s, size, fill, anchor="middle", weight="bold", family=style.FONT,
         opacity=None, stroke=None, sw=None):
    return "<text %s>%s</text>" % (
        attrs(x=x, y=y, font_family=family, font_size=size, font_weight=weight,
              text_anchor=anchor, fill=fill, opacity=opacity, stroke=stroke, stroke_width=sw,
              paint_order="stroke" if stroke else None),
        escape(s))


def group(body, transform=None, opacity=None, clip=None):
    return "<g %s>%s</g>" % (attrs(transform=transform, opacity=opacity,
                                   clip_path=("url(#%s)" % clip) if clip else None), body)


def document(w, h, body, defs=""):
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
        w, h, w, h)
    return head + ("<defs>%s</defs>" % defs if defs else "") + body + "</svg>\n"


def flat_box(x, y, w, h, fill, light, dark=None, r=style.CORNER, sw=style.OUTLINE,
             shadow=4, band=0.38):
    """The house shape: an offset shadow, an inked body and a lighter band on top."""
    out = []
    if shadow:
        out.append(rect(x + shadow * 0.5, y + shadow, w, h, style.SHADOW, r,
                        opacity=style.SHADOW_OPACITY))
    out.append(rect(x, y, w, h, fill, r))
    if band:
        bh = max(2.0, (h - 2 * sw) * band)
        br = max(0, r - sw)
        out.append(rect(x + sw, y + sw, w - 2 * sw, bh, light, br))
        # The band's lower corners stay square so it reads as one lit face.
        out.append(rect(x + sw, y + sw + bh - br, w - 2 * sw, br, light))
    if dark:
        out.append(rect(x + sw, y + h - sw - max(3, h * 0.12), w - 2 * sw, max(3, h * 0.12),
                        dark, max(0, r - sw)))
    out.append(rect(x + sw / 2, y + sw / 2, w - sw, h - sw, "none", r - sw / 2, style.INK, sw))
    return "".join(out)


class Picture:
    """One file of the resources: a PNG rendered from svg text, and for an animation the
    description that cuts it into frames."""

    def __init__(self, name, width, height, svg, anim=None):
        if width > MAX_SIDE or height > MAX_SIDE:
            raise ValueError("%s: %dx%d is larger than a texture may be" % (name, width, height))
        self.name = name
        self.width = width
        self.height = height
        self.svg = svg
        self.anim = anim


class Frame:
    def __init__(self, body, regx=None, regy=None, anchors=()):
        self.body = body
        self.regx = regx
        self.regy = regy
        self.anchors = list(anchors)


class Animation:
    def __init__(self, name, frame_w, frame_h, cells, script):
        self.name = name
        self.frame_w = frame_w
        self.frame_h = frame_h
        self.cells = cells        # (x, y, Frame) per frame
        self.script = script

    def description(self, image):
        lines = ['<?xml version="1.0"?>',
                 '<!-- Animation %s: read by the animated textures of the game. -->' % self.name,
                 '<sequence name=%s source="gastrova content">' % quoteattr(self.name.split("/")[-1]),
                 ' <img name=%s w="%d" h="%d"/>' % (quoteattr(image), self.sheet_w, self.sheet_h),
                 ' <framelist>']
        for i, (x, y, f) in enumerate(self.cells):
            regx = self.frame_w // 2 if f.regx is None else f.regx
            regy = self.frame_h // 2 if f.regy is None else f.regy
            head = '  <frame name="f%d" x="%d" y="%d" w="%d" h="%d" regx="%d" regy="%d"' % (
                i + 1, x, y, self.frame_w, self.frame_h, regx, regy)
            if f.anchors:
                lines.append(head + ">")
                for name, ax, ay in f.anchors:
                    lines.append('   <anchor name=%s x="%d" y="%d"/>' % (quoteattr(name), ax, ay))
                lines.append("  </frame>")
            else:
                lines.append(head + "/>")
        lines.append(" </framelist>")
        lines.append(" <script luascript=%s/>" % quoteattr(self.script))
        lines.append("</sequence>")
        return "\n".join(lines) + "\n"


def looping_script(count, delay):
    frames = ",".join(str(i) for i in range(1, count + 1))
    return "function DoAnim()\n  delay(%d);\n  while true do\n    frames{%s};\n  end\nend\n" % (
        delay, frames)


def once_script(count, delay):
    frames = ",".join(str(i) for i in range(1, count + 1))
    return "function DoAnim()\n  delay(%d);\n  frames{%s};\nend\n" % (delay, frames)


def still_script():
    """For strips whose frame the program chooses (bars, dials, counters)."""
    return "function DoAnim()\nend\n"


def sheet(name, frame_w, frame_h, frames, script):
    """Lays the frames out in rows on one image; returns the Picture of the whole sheet."""
    step_x = frame_w + SHEET_GAP
    step_y = frame_h + SHEET_GAP
    cols = max(1, min(len(frames), (MAX_SIDE - SHEET_GAP) // step_x))
    rows = (len(frames) + cols - 1) // cols
    cells = []
    body = []
    for i, f in enumerate(frames):
        x = SHEET_GAP + (i % cols) * step_x
        y = SHEET_GAP + (i // cols) * step_y
        cells.append((x, y, f))
        # A nested viewport clips each frame to its cell.
        body.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>' % (
            x, y, frame_w, frame_h, frame_w, frame_h, f.body))
    anim = Animation(name, frame_w, frame_h, cells, script)
    anim.sheet_w = SHEET_GAP + cols * step_x
    anim.sheet_h = SHEET_GAP + rows * step_y
    if anim.sheet_h > MAX_SIDE:
        raise ValueError("%s: %d frames of %dx%d do not fit one %d-pixel sheet" % (
            name, len(frames), frame_w, frame_h, MAX_SIDE))
    return Picture(name, anim.sheet_w, anim.sheet_h,
                   document(anim.sheet_w, anim.sheet_h, "".join(body)), anim)


def still(name, w, h, body, defs=""):
    return Picture(name, w, h, document(w, h, body, defs))
