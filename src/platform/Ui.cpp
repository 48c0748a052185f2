// Ui.cpp — the scene graph.
