"""The parts of the gameplay scene that tools/make-gameplay-scene writes."""
