#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the reader fixtures of
tests/data, small hand-made files of every header variant the readers know,
and damaged copies of them (cut short, wrong fields). Run from any folder;
the corpora land in fuzz/corpus/<target>/."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, '..', 'tests', 'data')
corpus = os.path.join(here, 'corpus')


def bmp(width, height, bits, offset=None, compression=0, info_size=40, table=None, reserved=0):
    bpp = bits // 8
    stride = (width * bpp + 3) // 4 * 4
    rows = bytes((x * 7 + y * 13) % 256 for y in range(abs(height)) for x in range(stride))
    if table is None:
        table = 256 if bits == 8 else 0
    header_end = 14 + info_size + 4 * table
    if offset is None:
        offset = header_end
    info = struct.pack('<IiiHHIIiiII', info_size, width, height, 1, bits, compression, len(rows), 1, 1, 0, 0)
    info += bytes(info_size - 40)
    body = info + bytes(4 * table)
    body += bytes(max(0, offset - 14 - len(body)))
    size = 14 + len(body) + len(rows)
    return b'BM' + struct.pack('<IHHI', size, reserved, 0, offset) + body + rows


def pnm(magic, width, height, maxval=255, header=None, tail=b''):
    channels = 1 if magic == b'P5' else 3
    if header is None:
        header = magic + b'\n%d %d\n%d\n' % (width, height, maxval)
    return header + bytes((i * 5) % 256 for i in range(width * height * channels)) + tail


def fixtures(endings):
    out = {}
    for name in sorted(os.listdir(data)):
        if name.endswith(endings):
            with open(os.path.join(data, name), 'rb') as f:
                out['fixture_' + name.replace('.', '_')] = f.read()
    return out


bitmaps = fixtures(('.bmp',))
bitmaps.update({
    'rgb24_3x2': bmp(3, 2, 24), 'rgb24_3x2_topdown': bmp(3, -2, 24),
    'rgb32_3x2': bmp(3, 2, 32), 'grey8_5x3': bmp(5, 3, 8), 'grey8_two_entries': bmp(5, 3, 8, table=2),
    'grey8_offset0': bmp(6, 2, 8, offset=0), 'rgb24_v5': bmp(3, 2, 24, info_size=124),
    'rgb16_refused': bmp(3, 2, 16), 'rle_refused': bmp(3, 2, 8, compression=1), 'width0': bmp(0, 2, 24),
    'reserved_set': bmp(3, 2, 24, reserved=1), 'huge_width': bmp(3, 2, 24)[:18] + struct.pack('<i', 1 << 24)
    + bmp(3, 2, 24)[22:], 'negative_width': bmp(3, 2, 24)[:18] + struct.pack('<i', -3) + bmp(3, 2, 24)[22:],
    'offset_past_end': bmp(3, 2, 24, offset=4000),
})
for name in list(bitmaps):
    if not name.startswith(('huge', 'negative')):
        bitmaps[name + '_cut'] = bitmaps[name][:len(bitmaps[name]) - 1]
bitmaps['header_only'] = bmp(3, 2, 24)[:54]

pnms = fixtures(('.pgm', '.ppm'))
pnms.update({
    'p5_4x2': pnm(b'P5', 4, 2), 'p6_2x2': pnm(b'P6', 2, 2),
    'p5_comments': pnm(b'P5', 4, 2, header=b'P5\n# one\n# two\n4 2\n255\n'),
    'p5_crlf': pnm(b'P5', 4, 2, header=b'P5\r\n4 2\r\n255\r\n'),
    'p5_wide_token': pnm(b'P5', 2, 1, header=b'P5\n0000000000000002 1\n255\n'),
    'p5_max65535': pnm(b'P5', 2, 1, maxval=65535), 'p5_max15': pnm(b'P5', 2, 1, maxval=15),
    'p5_negative': pnm(b'P5', 2, 1, header=b'P5\n-2 1\n255\n'),
    'p5_sign_tab': pnm(b'P5', 2, 1, header=b'P5\n+2 \t1\n255\n'),
    'p5_comment_then_space': pnm(b'P5', 2, 1, header=b'P5\n#c\n 2 1\n255\n'),
    'p7_refused': b'P7\n1 1\n255\nx', 'p5_eof_in_comment': b'P5\n# never ends',
    'p5_1024x768_header': b'P5\n1024 768\n255\n',
})
for name in list(pnms):
    pnms[name + '_cut'] = pnms[name][:len(pnms[name]) - 1]

# LoadFromFile: the first byte picks the name's ending (see the fuzzer's list).
endings = ['.bmp', '.BMP', '.pgm', '.PGM', '.ppm', '.PPM', '.Bmp', '.pnm', '.bm', 'bmp', '.jpg', '', '.bmp.bmp']
loads = {}
for i, ending in enumerate(endings):
    content = bitmaps['rgb24_3x2'] if 'mp' in ending.lower() or ending in ('', '.jpg') else pnms['p5_4x2']
    loads['ending%02d' % i] = bytes([i]) + content
loads['pgm_holding_colour'] = bytes([2]) + pnms['p6_2x2']
loads['bmp_holding_pnm'] = bytes([0]) + pnms['p5_4x2']

for target, files in (('bitmap_reader', bitmaps), ('pnm_reader', pnms), ('load_from_file', loads)):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)

# The codecs' readers: the toolkit's seeds of their format, ASCII, 1-bit and
# 16-bit PNM files, palette BMPs, and PNG, JPEG and TIFF variants that
# ImageMagick and cjpeg write (left out where they are not installed).
import shutil
import subprocess
import tempfile

codec_pnms = dict(pnms)
codec_pnms.update({
    'p1': b'P1 3 2\n1 0 1\n011', 'p2': b'P2 3 2 255 0 128 255 64 1 254', 'p2_16bit': b'P2 2 1 65535 0 65535',
    'p3': b'P3 1 2 255 1 2 3 4 5 6', 'p4': b'P4 3 2\n\xa0\x60', 'p6_16bit': b'P6 1 1 65535\n\x01\x00\x02\x00\xff\xff',
    'p5_huge_claim': b'P5\n65500 65500\n255\n\x01\x02',
})
codec_bitmaps = dict(bitmaps)
codec_bitmaps.update({'palette16': bmp(9, 3, 8, table=16)})


def made_by(commands, ending):
    made = {}
    if shutil.which('convert') is None:
        return made
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'source.ppm')
        with open(source, 'wb') as f:
            f.write(pnm(b'P6', 13, 7))
        for name, command in commands.items():
            tool = command.split()[0]
            if shutil.which(tool) is None:
                continue
            out = os.path.join(work, name + ending)
            args = [a.replace('IN', source).replace('OUT', out) for a in command.split()]
            if subprocess.run(args, capture_output=True).returncode == 0:
                with open(out, 'rb') as f:
                    made[name] = f.read()
    return made


codec_pngs = made_by({
    'rgb': 'convert IN OUT', 'rgb16': 'convert IN -depth 16 OUT', 'grey1': 'convert IN -monochrome OUT',
    'grey8': 'convert IN -colorspace gray OUT', 'palette': 'convert IN -colors 9 PNG8:OUT',
    'alpha': 'convert IN -alpha set PNG32:OUT', 'interlaced': 'convert IN -interlace PNG OUT',
}, '.png')
codec_jpegs = made_by({
    'baseline': 'convert IN OUT', 'progressive': 'convert IN -interlace JPEG OUT',
    'grey': 'convert IN -colorspace gray OUT', 'cmyk': 'convert IN -colorspace CMYK OUT',
    'arithmetic': 'cjpeg -arithmetic -outfile OUT IN', 'restarts': 'cjpeg -restart 1 -outfile OUT IN',
}, '.jpg')
codec_tiffs = made_by({
    'lzw': 'convert IN -compress lzw OUT', 'g4': 'convert IN -monochrome -compress group4 OUT',
    'g3': 'convert IN -monochrome -compress fax OUT', 'tiles': 'convert IN -define tiff:tile-geometry=16x16 OUT',
    'planes': 'convert IN -interlace plane OUT', 'palette': 'convert IN -colors 9 -type palette OUT',
    'grey16': 'convert IN -colorspace gray -depth 16 OUT', 'jpeg': 'convert IN -compress jpeg OUT',
    'pages': 'convert IN IN OUT',
}, '.tif')
for files in (codec_pngs, codec_jpegs, codec_tiffs):
    for name in list(files):
        files[name + '_cut'] = files[name][:len(files[name]) * 2 // 3]



def exif_block(orientation, order):
    """An Exif APP1 payload: IFD0 with the Orientation field."""
    e = '<' if order == b'II' else '>'
    tiff = order + struct.pack(e + 'HI', 42, 8) + struct.pack(e + 'H', 1)
    tiff += struct.pack(e + 'HHIH', 0x0112, 3, 1, orientation) + b'\0\0' + struct.pack(e + 'I', 0)
    return b'Exif\0\0' + tiff


def with_app1(jpeg, block):
    return jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(block) + 2) + block + jpeg[2:]


def tiff_pages(pages):
    """An uncompressed grey TIFF, one directory per (width, height, orientation)."""
    out = bytearray(b'II' + struct.pack('<HI', 42, 0))
    link = 4
    for width, height, orientation in pages:
        pixels = len(out)
        out += bytes((x * 37 + y * 11) & 255 for y in range(height) for x in range(width))
        if len(out) % 2:
            out += b'\0'
        struct.pack_into('<I', out, link, len(out))
        entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, pixels),
                   (274, 3, orientation), (277, 3, 1), (278, 4, height), (279, 4, width * height)]
        out += struct.pack('<H', len(entries))
        for tag, kind, value in entries:
            out += struct.pack('<HHI', tag, kind, 1) + (struct.pack('<HH', value, 0) if kind == 3 else
                                                       struct.pack('<I', value))
        link = len(out)
        out += struct.pack('<I', 0)
    return bytes(out)


codec_orientations = {}
if 'baseline' in codec_jpegs:
    for orientation in (3, 6):
        for order in (b'II', b'MM'):
            name = 'exif%d_%s' % (orientation, order.decode().lower())
            codec_orientations[name] = with_app1(codec_jpegs['baseline'], exif_block(orientation, order))
    codec_jpegs['exif6'] = codec_orientations['exif6_ii']
codec_orientations['tiff_pages'] = tiff_pages([(5, 3, 6), (4, 7, 2), (3, 3, 8)])
codec_tiffs['oriented_pages'] = codec_orientations['tiff_pages']

for target, files in (('codecs_orientation', codec_orientations), ('codecs_bmp', codec_bitmaps), ('codecs_pnm', codec_pnms), ('codecs_png', codec_pngs),
                      ('codecs_jpeg', codec_jpegs), ('codecs_tiff', codec_tiffs)):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)

# The operation and plug-in targets read their choices from the bytes with a
# data provider: seeds of random bytes of several lengths start them off.
import random
rng = random.Random(20261222)
for target in ('operations', 'plugin_entries'):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    for i in range(24):
        length = rng.choice([8, 16, 32, 64, 128])
        with open(os.path.join(folder, 'random%02d' % i), 'wb') as f:
            f.write(bytes(rng.randrange(256) for _ in range(length)))
