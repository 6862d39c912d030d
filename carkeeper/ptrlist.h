#pragma once
// PtrList: the doubly linked list of item pointers with a cursor that Car Keeper
// uses for its lists. The list owns its nodes, never its items.

struct PtrListNode {
    void* item;
    PtrListNode* newer;
    PtrListNode* older;
};

class PtrList {
public:
    PtrList() = default;
    ~PtrList() { RemoveAll(); }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // The new node becomes the newest and the current one; returns the new count.
    int Add(void* item);
    // The item of the current node, or null for an empty list.
    void* GetCurrent() const { return current ? current->item : nullptr; }
    // Unlinks and frees the current node (not its item); the cursor moves to the
    // older neighbour, else to the newer one.
    void RemoveCurrent();
    // Cursor to the oldest node; false for an empty list.
    bool First();
    // Cursor to the next newer node; false (cursor unchanged) at the newest node.
    bool Next();
    int GetCount() const { return count; }
    void RemoveAll();

private:
    PtrListNode* current = nullptr;
    PtrListNode* first = nullptr;
    PtrListNode* last = nullptr;
    int count = 0;
};
