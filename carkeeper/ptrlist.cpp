/*
 * Keeps a doubly linked list of item pointers, from oldest to newest, with one cursor. Add and
 * RemoveCurrent move the cursor, and First and Next walk it.
 */
#include "ptrlist.h"

int PtrList::Add(void* item)
{
    PtrListNode* node = new PtrListNode{item, nullptr, last};
    if (last)
        last->newer = node;
    else
        first = node;
    last = node;
    current = node;
    return ++count;
}

void PtrList::RemoveCurrent()
{
    if (!current)
        return;
    PtrListNode* node = current;
    if (node->older)
        node->older->newer = node->newer;
    else
        first = node->newer;
    if (node->newer)
        node->newer->older = node->older;
    else
        last = node->older;
    // Moving to a neighbour keeps the cursor on a live node; it becomes null only when the list
    // empties.
    current = node->older ? node->older : node->newer;
    delete node;
    --count;
}

bool PtrList::First()
{
    current = first;
    return current != nullptr;
}

bool PtrList::Next()
{
    if (!current || !current->newer)
        return false;
    current = current->newer;
    return true;
}

void PtrList::RemoveAll()
{
    // Relies on each removal leaving the cursor on a remaining node.
    while (count > 0)
        RemoveCurrent();
}
