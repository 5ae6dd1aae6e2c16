#!/usr/bin/env python3
"""Builds platform/office/CustomUITables.cpp from the customUI schemas and
Outlook 2013's control-id list.

    gen_customui_tables.py customUI.xsd customUI14.xsd outlook2013-control-ids.tsv > CustomUITables.cpp

Schema table lines (tab-separated):
    R <element> <type>                      a top-level element
    S <simple type> <kind> <args...>        kind: string|ncname|id|qname|token|int|boolean|enum
    T <complex type>                        starts a complex type
    A <attribute> <simple type> <o|r>       an attribute of the type (optional or required)
    C <element> <type>                      a child element the type allows
Control-id lines: <idMso> TAB <kinds, comma-separated> TAB <ribbon letters>,
the letters indexing the ribbon names on the first line ("#" + names).
"""
import sys
import xml.etree.ElementTree as ET

X = '{http://www.w3.org/2001/XMLSchema}'


def strip(q):
    return q.split(':', 1)[1] if q and ':' in q else q


class Schema:
    def __init__(self, path):
        self.root = ET.parse(path).getroot()
        self.ns = self.root.get('targetNamespace')
        self.simple = {e.get('name'): e for e in self.root.findall(X + 'simpleType')}
        self.complex = {e.get('name'): e for e in self.root.findall(X + 'complexType')}
        self.agroups = {e.get('name'): e for e in self.root.findall(X + 'attributeGroup')}
        self.groups = {e.get('name'): e for e in self.root.findall(X + 'group')}
        self.resolved = {}
        self.anon = {}

    def simple_line(self, name):
        e = self.simple[name]
        r = e.find(X + 'restriction')
        base = strip(r.get('base'))
        enums = [x.get('value') for x in r.findall(X + 'enumeration')]
        if enums:
            return ['enum'] + enums

        def val(tag, default):
            x = r.find(X + tag)
            return x.get('value') if x is not None else default
        if base in ('positiveInteger', 'integer', 'int', 'unsignedInt', 'nonNegativeInteger'):
            lo = val('minInclusive', '1' if base == 'positiveInteger' else '-2147483648')
            return ['int', lo, val('maxInclusive', '2147483647')]
        kind = {'string': 'string', 'NCName': 'ncname', 'ID': 'id', 'QName': 'qname', 'token': 'token'}[base]
        return [kind, val('minLength', '0'), val('maxLength', '1000000')]

    def attr_type(self, a):
        t = a.get('type')
        if t is None:
            inline = a.find(X + 'simpleType')
            if inline is None:
                return None
            for name, node in self.simple.items():
                if node is inline:
                    return name
            name = 'ST_anon%d' % len(self.simple)
            self.simple[name] = inline
            return name
        t = strip(t)
        return {'boolean': 'xsd_boolean', 'string': 'xsd_string', 'int': 'xsd_int',
                'integer': 'xsd_int', 'positiveInteger': 'xsd_positiveInteger'}.get(t, t)

    def collect_attrs(self, node, attrs):
        for c in node:
            if c.tag == X + 'attribute':
                name = c.get('name')
                if c.get('use') == 'prohibited':
                    attrs.pop(name, None)
                    continue
                t = self.attr_type(c)
                if t is None and name in attrs:
                    t = attrs[name][0]
                attrs[name] = (t, 'r' if c.get('use') == 'required' else 'o')
            elif c.tag == X + 'attributeGroup':
                self.collect_attrs(self.agroups[c.get('ref')], attrs)

    def collect_children(self, node, owner, children):
        for c in node:
            if c.tag in (X + 'sequence', X + 'choice', X + 'all'):
                self.collect_children(c, owner, children)
            elif c.tag == X + 'group':
                self.collect_children(self.groups[c.get('ref')], owner, children)
            elif c.tag == X + 'element':
                name = c.get('name')
                if c.get('type'):
                    children[name] = strip(c.get('type'))
                else:
                    inline = c.find(X + 'complexType')
                    tname = owner + '/' + name
                    self.anon[tname] = inline
                    children[name] = tname

    def resolve(self, name):
        if name in self.resolved:
            return self.resolved[name]
        node = self.complex.get(name)
        if node is None:
            node = self.anon[name]
        attrs, children = {}, {}
        cc = node.find(X + 'complexContent')
        if cc is not None:
            ext = cc.find(X + 'extension')
            res = cc.find(X + 'restriction')
            if ext is not None:
                battrs, bchildren = self.resolve(strip(ext.get('base')))
                attrs.update(battrs)
                children.update(bchildren)
                self.collect_children(ext, name, children)
                self.collect_attrs(ext, attrs)
            else:
                battrs, _ = self.resolve(strip(res.get('base')))
                attrs.update(battrs)
                self.collect_children(res, name, children)
                self.collect_attrs(res, attrs)
        else:
            self.collect_children(node, name, children)
            self.collect_attrs(node, attrs)
        self.resolved[name] = (attrs, children)
        return attrs, children

    def table(self):
        lines = []
        for e in self.root.findall(X + 'element'):
            lines.append(['R', e.get('name'), strip(e.get('type'))])
        for e in self.root.findall(X + 'element'):
            self.resolve(strip(e.get('type')))
        for name in self.complex:
            self.resolve(name)
        for name in self.simple:
            lines.append(['S', name] + self.simple_line(name))
        lines.append(['S', 'xsd_boolean', 'boolean'])
        lines.append(['S', 'xsd_string', 'string', '0', '1000000'])
        lines.append(['S', 'xsd_int', 'int', '-2147483648', '2147483647'])
        lines.append(['S', 'xsd_positiveInteger', 'int', '1', '2147483647'])
        todo = [strip(e.get('type')) for e in self.root.findall(X + 'element')]
        done = set()
        while todo:
            t = todo.pop(0)
            if t in done:
                continue
            done.add(t)
            attrs, children = self.resolve(t)
            lines.append(['T', t])
            for a, (ty, use) in sorted(attrs.items()):
                lines.append(['A', a, ty, use])
            for c, ty in sorted(children.items()):
                lines.append(['C', c, ty])
                todo.append(ty)
        return '\n'.join('\t'.join(l) for l in lines) + '\n'


def raw_chunks(text, name):
    out = ['extern const char* const %s;' % name, 'const char* const %s =' % name]
    lines = text.splitlines(keepends=True)
    for i in range(0, len(lines), 400):
        out.append('    R"qytable(' + ''.join(lines[i:i + 400]) + ')qytable"')
    out[-1] += ';'
    return '\n'.join(out) + '\n'


def control_ids(path):
    rows = []
    ribbons = []
    for line in open(path, encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        idmso, kinds, rib = line.rstrip('\n').split('\t')
        for r in rib.split(','):
            if r and r not in ribbons:
                ribbons.append(r)
        rows.append((idmso, kinds, [r for r in rib.split(',') if r]))
    ribbons.sort()
    letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
    text = '#' + ','.join(ribbons) + '\n'
    for idmso, kinds, rib in rows:
        text += '%s\t%s\t%s\n' % (idmso, kinds, ''.join(letters[ribbons.index(r)] for r in rib))
    return text


def main():
    s2006 = Schema(sys.argv[1])
    s2009 = Schema(sys.argv[2])
    print('// Generated by platform/office/tools/gen_customui_tables.py: the element,')
    print('// attribute and value rules of the customUI schemas 2006/01 and 2009/07,')
    print('// and Outlook 2013\'s built-in control ids. Do not edit by hand.')
    print('namespace qy::office::detail {')
    print()
    print(raw_chunks(s2006.table(), 'kCustomUISchema2006'))
    print(raw_chunks(s2009.table(), 'kCustomUISchema2009'))
    print(raw_chunks(control_ids(sys.argv[3]), 'kOutlookControlIds'))
    print('}  // namespace qy::office::detail')


main()
