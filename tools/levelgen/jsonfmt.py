"""Writes JSON the way the hand-made asset files read: anything short on one line, the rest
broken into one entry per line."""

import json

_WIDTH = 100


def _round(value):
    if isinstance(value, float):
        value = round(value, 4)
        return int(value) if value == int(value) and abs(value) < 1e6 else value
    if isinstance(value, list):
        return [_round(v) for v in value]
    if isinstance(value, dict):
        return {k: _round(v) for k, v in value.items()}
    return value


def _format(value, indent):
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= _WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + _format(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + _format(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def dumps(value):
    return _format(_round(value), 0) + "\n"
