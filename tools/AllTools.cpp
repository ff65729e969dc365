// The table of every tool, in creation order; filled as tools are built.
