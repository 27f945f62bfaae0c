"""The scene files' JSON text: two spaces an indent, and whatever fits kept on one line."""

import json


def dump(value, width, count_keys=True):
    """`value` as JSON text, each list or object on one line where that line fits in `width`
    columns: its indent counted and, with `count_keys`, the key in front of it."""
    def text(v, depth, key):
        pad = "  " * depth
        flat = json.dumps(v, separators=(", ", ": "))
        used = len(pad) + (key if count_keys else 0) + len(flat)
        if used <= width or not isinstance(v, (dict, list)) or not v:
            return flat
        inner = "  " * (depth + 1)
        if isinstance(v, dict):
            items = []
            for k, item in v.items():
                prefix = json.dumps(k) + ": "
                items.append(inner + prefix + text(item, depth + 1, len(prefix)))
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        items = [inner + text(item, depth + 1, 0) for item in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return text(value, 0, 0)
