"""The parts of the gameplay scene that tools/make-gameplay-scene writes."""


class LayoutError(ValueError):
    """Numbers of the layout that no scene can be laid out from; the message says which."""
