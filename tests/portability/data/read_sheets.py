# Opens spreadsheet files the way a spreadsheet program does: LibreOffice
# (headless) imports each CSV with the given filter options and writes it as
# flat OpenDocument, read here into JSON: {file name: [[[type, value], ...]]}
# with type "float" (value the number) or "string" (value the shown text).
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = {
    'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
}


def q(prefix, name):
    return '{%s}%s' % (NS[prefix], name)


filter_options, files = sys.argv[1], sys.argv[2:]
with tempfile.TemporaryDirectory() as work:
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(work, 'profile'), '--headless',
                    '--infilter=CSV:' + filter_options, '--convert-to', 'fods', '--outdir', work] + files,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    out = {}
    for path in files:
        name = os.path.basename(path)
        tree = ET.parse(os.path.join(work, os.path.splitext(name)[0] + '.fods'))
        rows = []
        for row in tree.iter(q('table', 'table-row')):
            cells = []
            for cell in row.findall(q('table', 'table-cell')):
                repeat = int(cell.get(q('table', 'number-columns-repeated'), '1'))
                kind = cell.get(q('office', 'value-type'), '')
                if kind == 'float':
                    value = float(cell.get(q('office', 'value')))
                else:
                    value = '\n'.join(''.join(p.itertext()) for p in cell.findall(q('text', 'p')))
                cells.extend([[kind, value]] * min(repeat, 64))
            while cells and cells[-1] == ['', '']:
                cells.pop()
            if cells:
                rows.append(cells)
        out[name] = rows
print(json.dumps(out))
