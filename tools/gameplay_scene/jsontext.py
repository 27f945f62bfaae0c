"""The scene files' JSON text: two spaces an indent, and whatever fits kept on one line."""

import json


def dump(value, width, depth=0):
    """`value` as JSON text, each list or object that fits in `width` columns (its indent
    counted) on one line."""
    pad = "  " * depth
    flat = json.dumps(value, separators=(", ", ": "))
    if len(pad) + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = "  " * (depth + 1)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {dump(v, width, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + dump(v, width, depth + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"
